#pragma once

#include "engine/Seam.h"

#include <functional>
#include <string_view>

namespace qb {

// The screens the connection opens and closes as it goes down, retries and restarts.
class ConnectionScreens {
public:
    virtual ~ConnectionScreens() = default;

    virtual void ShowReconnect() = 0;
    virtual void HideReconnect() = 0;
    virtual void ShowDisconnected() = 0;
    // The "Connection Refused" alert; onReconnect runs when its button is pressed.
    virtual void AlertConnectionRefused(std::function<void()> onReconnect) = 0;
    // The server left a sign-in or resume request unanswered; onRetry runs on "Retry".
    virtual void AlertNoReply(std::function<void()> onRetry) = 0;
    virtual void TestToast(std::string_view text) = 0;
    // Hides every screen and shows the login screen.
    virtual void RestartViews() = 0;
};

// The client's: each through the navigator.
class NavigatorConnectionScreens final : public ConnectionScreens {
public:
    void ShowReconnect() override;
    void HideReconnect() override;
    void ShowDisconnected() override;
    void AlertConnectionRefused(std::function<void()> onReconnect) override;
    void AlertNoReply(std::function<void()> onRetry) override;
    void TestToast(std::string_view text) override;
    void RestartViews() override;
};

namespace detail {
struct NoConnectionScreens final : ConnectionScreens {
    void ShowReconnect() override {}
    void HideReconnect() override {}
    void ShowDisconnected() override {}
    void AlertConnectionRefused(std::function<void()>) override {}
    void AlertNoReply(std::function<void()>) override {}
    void TestToast(std::string_view) override {}
    void RestartViews() override {}
};
}

inline engine::Seam<ConnectionScreens> ConnectionScreensSeam { "ConnectionScreens", std::make_shared<detail::NoConnectionScreens>() };

}
