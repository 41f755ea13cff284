#pragma once

#include "engine/Seam.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// What the account layer does with the account-family replies the user dispatcher reads.
class AccountChanges {
public:
    virtual ~AccountChanges() = default;
    // A successful "us_18": the server now holds this settings word.
    virtual void SettingsSaved(int settings) = 0;
    // A successful "us_4": the profile to show and the tab asked for.
    virtual void ProfileReceived(const nlohmann::json& user, const std::string& tab) = 0;
    virtual void AvatarSaved(int avatarId) = 0;
    virtual void UsernameSaved(const std::string& username, int usernameUpdateCost) = 0;
    virtual void LinkedWithFacebook(const std::string& fbUid, int64_t linkReward) = 0;
    virtual void LinkedWithFirebase(int64_t linkReward) = 0;
    // Any "re_8" reply ends the link attempt on the sign-in side.
    virtual void LinkWithFirebaseCompleted() = 0;
};

namespace detail {
struct NoAccountChanges final : AccountChanges {
    void SettingsSaved(int) override {}
    void ProfileReceived(const nlohmann::json&, const std::string&) override {}
    void AvatarSaved(int) override {}
    void UsernameSaved(const std::string&, int) override {}
    void LinkedWithFacebook(const std::string&, int64_t) override {}
    void LinkedWithFirebase(int64_t) override {}
    void LinkWithFirebaseCompleted() override {}
};
}

inline engine::Seam<AccountChanges> AccountChangesSeam { "AccountChanges", std::make_shared<detail::NoAccountChanges>() };

// The account codes of the user dispatcher: settings, deletion, profile, avatar, username,
// account links, and the administrators' and the server's notices. True when the code is
// one of them (handled or, when it could not be read, logged).
bool HandleAccountMessage(std::string_view code, const nlohmann::json& message);

}
