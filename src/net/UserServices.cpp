/*
 * Builds the requests the client sends for sign-in, account, rewards, friends, chests and
 * purchases. A method picks its code from ServerCommands, puts its arguments under the message's
 * short keys and passes the result to SendServiceRequest; simple requests do this in one call,
 * while those with several or optional fields fill a ServerRequest first. Values the account layer
 * holds are read from the session when the request is built, so they must be in place before the
 * call. No method here returns or waits for a reply.
 */
#include "net/UserServices.h"

#include "foundation/Guid.h"
#include "protocol/AuthorizationProof.h"
#include "protocol/NetworkSettings.h"
#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"
#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "net/AccountSession.h"

namespace qb {

namespace {

// These numbers go out as auth_type, so they are part of the message format and cannot be
// renumbered on the client alone.
constexpr int AuthTypeGuest = 1;
constexpr int AuthTypeFacebook = 2;
constexpr int AuthTypeFirebase = 3;

// Asks the seam on each call instead of keeping a reference, so a request uses the session that is
// current when it is built.
AccountSession& Session() { return AccountSessionSeam.Get(); }

// Keeps the key in the message in both cases: a missing value goes out as JSON null.
// SpinLuckyWheelWith and LinkFacebookWithGuest differ on purpose in form, as they leave the key
// out altogether.
template <typename Value>
void PutOrNull(ServerRequest& request, std::string_view key, const std::optional<Value>& value)
{
    if (value)
        request.Put(key, *value);
    else
        request.Put(key, nullptr);
}

// For commands whose single field is a text. It leaves SendServiceRequest's second argument at its
// default, so it does not suit the requests that go out before authorization.
void SendText(std::string_view code, std::string_view key, const std::string& text)
{
    ServerRequest request(code);
    request.Put(key, text);
    SendServiceRequest(request);
}

}

void UserServices::CheckDeviceUser()
{
    ServerRequest request(ServerCommands::RegisterCheckDeviceUser);
    PutOrNull(request, "device_id", Session().DeviceId());
    // Facebook is asked first, so when both sessions exist just fb_data is sent. With neither, no
    // session key is added and the request carries device_id and plat alone.
    if (auto facebook = Session().FacebookSession())
        request.Put("fb_data", *facebook);
    else if (auto firebase = Session().FirebaseSession())
        request.Put("fire_data", *firebase);
    request.Put("plat", Session().PlatformId());
    // The false is shared with Authorize and Reconnect, the other requests that leave before the
    // player is authorized; the rest of the class uses the default.
    SendServiceRequest(request, false);
}

void UserServices::Authorize(const std::string& preAuthKey, int profileId, const std::string& username, int platform,
    const std::optional<std::string>& email)
{
    auto& session = Session();
    ServerRequest request(ServerCommands::UserAuthorize);
    request.Put("pl_id", profileId);
    request.Put("name", username);
    request.Put("pre", preAuthKey);
    // The proof is made from the same profile id and key that go out as pl_id and pre. Changing
    // one of the three without the others would send a proof that does not belong to its message.
    request.Put("scrt", MakeProof(profileId, preAuthKey));
    request.Put("plat", platform);
    request.Put("ver", engine::Application::Version());
    // A number of its own beside the version text in ver: it is the constant 92 from the header
    // and does not follow Application::Version.
    request.Put("v_c", ClientVersionCode);
    PutOrNull(request, "p_token", session.PushToken());
    // Name and model travel as one text: a device named Desk of model X1 gives "Desk:X1".
    request.Put("dev_info", engine::SystemInfo::DeviceName() + ":" + engine::SystemInfo::DeviceModel());
    PutOrNull(request, "email", email);
    PutOrNull(request, "device_id", session.DeviceId());
    // Exactly one auth_type is sent, with Facebook winning over Firebase and guest as the
    // fallback. The signed-in flag and the session value are separate reads, so a flag without its
    // value still sends the type, with null for the credential.
    if (session.SignedInWithFacebook()) {
        request.Put("auth_type", AuthTypeFacebook);
        PutOrNull(request, "fb_data", session.FacebookSession());
    } else if (session.SignedInWithFirebase()) {
        request.Put("auth_type", AuthTypeFirebase);
        PutOrNull(request, "fire_token", session.FirebaseToken());
    } else {
        request.Put("auth_type", AuthTypeGuest);
    }
    SendServiceRequest(request, false);
}

void UserServices::Reconnect(const std::string& preAuthKey, int profileId)
{
    ServerRequest request(ServerCommands::SysReconnect);
    request.Put("pl_id", profileId);
    request.Put("pre", preAuthKey);
    // Same proof as in Authorize, so a change to MakeProof alters both requests.
    request.Put("scrt", MakeProof(profileId, preAuthKey));
    request.Put("ch_id", Session().AuthorizedChannelId());
    SendServiceRequest(request, false);
}

void UserServices::PreAuth() { SendServiceRequest(ServerCommands::UserPreAuth); }
void UserServices::RefreshChips() { SendServiceRequest(ServerCommands::UserRefreshChips); }
void UserServices::GetProfile(int playerId) { SendServiceRequest(ServerCommands::UserGetProfile, "pl_id", playerId); }
void UserServices::RefreshGems() { SendServiceRequest(ServerCommands::UserRefreshGems); }

void UserServices::SendFriendRequest(int playerId)
{
    SendServiceRequest(ServerCommands::UserSendFriendRequest, "pl_id", playerId);
}

void UserServices::ClaimReward(int unclaimedRewardId)
{
    SendServiceRequest(ServerCommands::UserClaimReward, "id", unclaimedRewardId);
}

void UserServices::GetRewards() { SendServiceRequest(ServerCommands::UserGetRewards); }

void UserServices::ContactUs(const std::optional<std::string>& email, const std::string& message)
{
    ServerRequest request(ServerCommands::UserContactUs);
    request.Put("message", message);
    // Email and device id are both optional here; a missing one goes as null and does not hold the
    // message back.
    PutOrNull(request, "email", email);
    PutOrNull(request, "device_id", Session().DeviceId());
    SendServiceRequest(request);
}

void UserServices::UpdateSettings(int settings) { SendServiceRequest(ServerCommands::UserUpdateSettings, "s", settings); }

void UserServices::ConfirmFriendRequest(int requestId)
{
    SendServiceRequest(ServerCommands::UserConfirmFriendRequest, "request_id", requestId);
}

void UserServices::DenyFriendRequest(int requestId)
{
    SendServiceRequest(ServerCommands::UserDenyFriendRequest, "request_id", requestId);
}

void UserServices::GetFriendRequests() { SendServiceRequest(ServerCommands::UserGetFriendRequests); }

void UserServices::UpdateAvatar(int avatarId) { SendServiceRequest(ServerCommands::UserUpdateAvatar, "avatar_id", avatarId); }

void UserServices::UnlockVaultOf(int vaultId) { SendServiceRequest(ServerCommands::UserUnlockVault, "vault_id", vaultId); }

void UserServices::DeleteUserAccount() { SendServiceRequest(ServerCommands::UserDeleteAccount); }
void UserServices::BreakPiggy() { SendServiceRequest(ServerCommands::UserBreakPiggy); }
void UserServices::ClaimDailyBonus() { SendServiceRequest(ServerCommands::UserClaimDailyBonus); }

void UserServices::SpinLuckyWheelWith(std::optional<int> megaSpinId)
{
    ServerRequest request(ServerCommands::UserSpinLuckyWheel);
    // Without an id the key is absent, not null, and that is what makes the spin a free one; an id
    // of 7 adds mega_spin_id 7.
    if (megaSpinId)
        request.Put("mega_spin_id", *megaSpinId);
    SendServiceRequest(request);
}

void UserServices::WatchWinRewardCompleted() { SendServiceRequest(ServerCommands::UserWatchWinRewarded); }
void UserServices::ClaimDailyBonusAdReward() { SendServiceRequest(ServerCommands::UserClaimDailyBonusAdReward); }

void UserServices::ChangeUsername(const std::string& username)
{
    SendText(ServerCommands::RegisterChangeUsername, "username", username);
}

void UserServices::LinkFacebookWithGuest(const std::optional<nlohmann::ordered_json>& fbData)
{
    ServerRequest request(ServerCommands::RegisterLinkFacebook);
    // As with the spin, no session means no fb_data key.
    if (fbData)
        request.Put("fb_data", *fbData);
    SendServiceRequest(request);
}

void UserServices::LinkWithFirebase(const std::string& identityToken)
{
    SendText(ServerCommands::RegisterLinkWithFirebase, "fire_token", identityToken);
}

void UserServices::OpenChest(int userChestId) { SendServiceRequest(ServerCommands::ChestOpen, "user_chest_id", userChestId); }
void UserServices::UnlockChest(int userChestId) { SendServiceRequest(ServerCommands::ChestUnlock, "user_chest_id", userChestId); }

void UserServices::CreateMobileOrder(const std::string& productId)
{
    ServerRequest request(ServerCommands::IAPCreateOrder);
    // Each call makes a new order id, so calling twice for one product asks for two orders. The id
    // is not handed back to the caller.
    request.Put("o_id", NewOrderId());
    request.Put("p_id", productId);
    SendServiceRequest(request);
}

void UserServices::VerifyAndroidPurchase(const std::optional<std::string>& orderId, const std::string& productId,
    const std::string& purchaseData, const std::string& signature, const std::string& transactionId)
{
    ServerRequest request(ServerCommands::IAPVerifyAndroidPurchase);
    // Both branches are turned into JSON first so that the conditional has one type able to hold a
    // text or null. The key is present either way.
    request.Put("o_id", orderId ? nlohmann::ordered_json(*orderId) : nlohmann::ordered_json(nullptr));
    request.Put("p_id", productId);
    // Purchase data and signature are passed on unaltered. A signature fits only the exact text it
    // was made over, so the data must not be parsed and written out again.
    request.Put("js_d", purchaseData);
    request.Put("sign", signature);
    request.Put("t_id", transactionId);
    SendServiceRequest(request);
}

void UserServices::VerifyIOSPurchase(const std::optional<std::string>& orderId, const std::string& productId,
    const std::string& receipt, const std::string& transactionId)
{
    ServerRequest request(ServerCommands::IAPVerifyIOSPurchase);
    request.Put("o_id", orderId ? nlohmann::ordered_json(*orderId) : nlohmann::ordered_json(nullptr));
    request.Put("p_id", productId);
    request.Put("rcpt", receipt);
    request.Put("t_id", transactionId);
    SendServiceRequest(request);
}

void UserServices::UpdatePushToken(const std::string& pushToken)
{
    // Sends the given token without storing it in the session, which is where Authorize reads its
    // own p_token.
    SendText(ServerCommands::MobileUpdatePushToken, "p_token", pushToken);
}

void UserServices::ClaimReferralCode(const std::string& code) { SendText(ServerCommands::ReferralClaim, "code", code); }

std::string UserServices::GetMD5Hash(std::string_view text) { return AuthorizationProof::Md5Hex(text); }

std::string UserServices::MakeProof(int profileId, const std::string& preAuthKey)
{
    // The key is read from the current settings at each call, so nothing here has to be refreshed
    // when they change.
    return AuthorizationProof::Make(NetworkSettings::Current().proofKey, profileId, preAuthKey);
}

std::string UserServices::NewOrderId() { return Guid::NewText(); }

}
