#pragma once

#include "engine/Seam.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qb {

// What the connection and the request builders ask about the signed-in account and its
// held sessions, and how they end it. The account layer answers.
class AccountSession {
public:
    virtual ~AccountSession() = default;

    virtual bool IsAuthorized() const = 0;
    virtual std::optional<std::string> DeviceId() const = 0;
    virtual int PlatformId() const = 0;
    virtual std::string AuthorizedChannelId() const = 0;
    // The held social-network session as {"uid", "name", "email"}.
    virtual std::optional<nlohmann::ordered_json> FacebookSession() const = 0;
    // The held identity-service session as {"fire_uid", "fire_token"}.
    virtual std::optional<nlohmann::ordered_json> FirebaseSession() const = 0;
    virtual bool SignedInWithFacebook() const = 0;
    virtual bool SignedInWithFirebase() const = 0;
    virtual std::optional<std::string> FirebaseToken() const = 0;
    // The push-notification token, none before the push service has one.
    virtual std::optional<std::string> PushToken() const = 0;

    virtual void Logout(bool signOut) = 0;
    virtual void SetSwitchedAccount() = 0;
    // Starts the sign-in again from connecting, after it failed before authorization.
    virtual void RestartSignIn() = 0;
};

namespace detail {
// Unanswered: a device with no account.
struct NoAccountSession final : AccountSession {
    bool IsAuthorized() const override { return false; }
    std::optional<std::string> DeviceId() const override { return std::nullopt; }
    int PlatformId() const override { return 0; }
    std::string AuthorizedChannelId() const override { return {}; }
    std::optional<nlohmann::ordered_json> FacebookSession() const override { return std::nullopt; }
    std::optional<nlohmann::ordered_json> FirebaseSession() const override { return std::nullopt; }
    bool SignedInWithFacebook() const override { return false; }
    bool SignedInWithFirebase() const override { return false; }
    std::optional<std::string> FirebaseToken() const override { return std::nullopt; }
    std::optional<std::string> PushToken() const override { return std::nullopt; }
    void Logout(bool) override {}
    void SetSwitchedAccount() override {}
    void RestartSignIn() override {}
};
}

inline engine::Seam<AccountSession> AccountSessionSeam { "AccountSession", std::make_shared<detail::NoAccountSession>() };

}
