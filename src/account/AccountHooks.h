#pragma once

#include "net/SessionHooks.h"

namespace qb {

// The account's answers to the connection layer: who is signed in, the device and the
// held sessions, and ending the session. Layers above may derive to answer their part.
class AccountSessionHooks : public SessionHooks {
public:
    bool IsAuthorized() const override;
    std::optional<std::string> DeviceId() const override;
    int PlatformId() const override;
    std::string AuthorizedChannelId() const override;
    std::optional<nlohmann::ordered_json> FacebookSession() const override;
    std::optional<nlohmann::ordered_json> FirebaseSession() const override;
    bool SignedInWithFacebook() const override;
    bool SignedInWithFirebase() const override;
    std::optional<std::string> FirebaseToken() const override;
    void Logout(bool signOut) override;
    void SetSwitchedAccount() override;
};

// Gives the sign-in replies' account parts to UserManager, VersionManager and AvatarManager.
void InstallAccountReceivers();

}
