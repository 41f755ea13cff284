#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

// What the connection and the request builders need from the layers built on top of
// them: the account and the sign-in sessions, the table model and the device. Those
// layers come later in the build and install their answers at start-up; until then
// the defaults describe a device with no account. The screens open through the
// ViewManager by default.
class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    // Account and sign-in.
    virtual bool IsAuthorized() const { return false; }
    virtual std::optional<std::string> DeviceId() const { return std::nullopt; }
    virtual int PlatformId() const { return 0; }
    virtual std::string AuthorizedChannelId() const { return {}; }
    // The held social-network session as {"uid", "name", "email"}.
    virtual std::optional<nlohmann::ordered_json> FacebookSession() const { return std::nullopt; }
    // The held identity-service session as {"fire_uid", "fire_token"}.
    virtual std::optional<nlohmann::ordered_json> FirebaseSession() const { return std::nullopt; }
    virtual bool SignedInWithFacebook() const { return false; }
    virtual bool SignedInWithFirebase() const { return false; }
    virtual std::optional<std::string> FirebaseToken() const { return std::nullopt; }
    virtual std::optional<std::string> PushToken() const { return std::nullopt; }

    // Device and application.
    virtual std::string AppVersion() const { return "1.0.0"; }
    virtual std::string DeviceName() const { return "Quillbrook"; }
    virtual std::string DeviceModel() const { return "Desktop"; }
    virtual bool IsNetworkReachable() const { return true; }

    // Screens.
    virtual void ShowReconnect();
    virtual void HideReconnect();
    virtual void ShowDisconnected();
    // The "Connection Refused" alert; onReconnect runs when its button is pressed.
    virtual void AlertConnectionRefused(std::function<void()> onReconnect);
    virtual void TestToast(std::string_view text);
    // Hides every screen and shows the login screen.
    virtual void RestartViews();

    // Ending the session.
    virtual void ResetTableModel() {}
    virtual void Logout(bool /*signOut*/) {}
    virtual void SetSwitchedAccount() {}

    static SessionHooks& Current();
    // Null restores the defaults.
    static void Install(std::unique_ptr<SessionHooks> hooks);
};

}
