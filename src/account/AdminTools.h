#pragma once

#include "engine/Event.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}

namespace qb {

// The administrators' panel: pause or update the game server, or raise a test error.
// The server decides who may do so; the inbox opens this panel for administrators only.
class AdminPanelView final : public View {
public:
    static constexpr const char* TestErrorMessage = "Test exception please ignore";

    engine::Button* buttonPauseServer { nullptr };
    engine::Button* buttonUpdateServer { nullptr };
    engine::Button* buttonForceError { nullptr };
    engine::Button* buttonClose { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Confirm(std::string title, std::string accept, void (*send)());

    engine::SubscriptionSet _listeners;
};

// Sends the administrators' announcement; nothing for anyone else.
class AdminAnnouncementButton final : public IStartable {
public:
    engine::Button* button { nullptr };
    std::string title { "Announcement" };
    std::string message;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

// Testers' shortcuts: tutorial reset, the rating prompt and a social log-in.
class TestView final : public View {
public:
    engine::Button* buttonClose { nullptr };
    engine::Button* buttonResetTutorial { nullptr };
    engine::Button* buttonCheckRating { nullptr };
    engine::Button* buttonForceSocialLogin { nullptr };
    engine::Text* textStatus { nullptr };
    // Further buttons and what each runs.
    std::vector<std::pair<engine::Button*, void (*)()>> previews;

    static std::string StatusText();
    // Previews of the currency-added screen, and the social network's login status.
    static void PreviewChips();
    static void PreviewChipsAndGems();
    static void PreviewGems();
    static void RefreshSocialStatus();

    void Initialize() override;
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Refresh();

    engine::SubscriptionSet _listeners;
};

// The sign-in's progress for administrators: the account's auth type, the sign-in
// state and the social user.
class AuthDebugger final : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.4f;

    engine::Text* textAuthType { nullptr };
    engine::Text* textLoginState { nullptr };
    engine::Text* textSocialUser { nullptr };
    engine::Button* button { nullptr };
    engine::CanvasGroup* group { nullptr };

    static std::string AuthTypeText(int authType);
    void ShowReadout();
    void HideReadout();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { _listeners.Reset(); }

private:
    void RefreshAuthType();
    void RefreshLoginState();

    engine::SubscriptionSet _listeners;
};

AdminPanelView* BuildAdminPanelView(engine::GameObject* canvas);
TestView* BuildTestView(engine::GameObject* canvas);
// The readout in a corner of its parent, hidden until it is shown to an administrator.
AuthDebugger* BuildAuthDebugger(engine::GameObject* parent);

}
