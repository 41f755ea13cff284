#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qb {

// Requests of the account, the economy, the social features and sign-in. Values
// the account layer holds (device id, sessions, push token, channel id) come from
// the AccountSession seam. Only the device check, authorize and reconnect leave before the
// player is authorized.
class UserServices final {
public:
    static constexpr int ClientVersionCode = 92;

    static void CheckDeviceUser();
    static void Authorize(const std::string& preAuthKey, int profileId, const std::string& username, int platform,
        const std::optional<std::string>& email);
    static void Reconnect(const std::string& preAuthKey, int profileId);
    static void PreAuth();
    static void RefreshChips();
    static void GetProfile(int playerId);
    static void RefreshGems();
    static void SendFriendRequest(int playerId);
    static void ClaimReward(int unclaimedRewardId);
    static void GetRewards();
    static void ContactUs(const std::optional<std::string>& email, const std::string& message);
    static void UpdateSettings(int settings);
    static void ConfirmFriendRequest(int requestId);
    static void DenyFriendRequest(int requestId);
    static void GetFriendRequests();
    static void UpdateAvatar(int avatarId);
    template <typename Vault>
    static void UnlockVault(const Vault& vault) { UnlockVaultOf(static_cast<int>(vault.Id)); }
    static void UnlockVaultOf(int vaultId);
    static void DeleteUserAccount();
    static void BreakPiggy();
    static void ClaimDailyBonus();
    // A free spin, or a mega spin when one is given (any record with an integer Id).
    static void SpinLuckyWheel() { SpinLuckyWheelWith(std::nullopt); }
    template <typename MegaSpin>
    static void SpinLuckyWheel(const MegaSpin* megaSpin)
    {
        SpinLuckyWheelWith(megaSpin ? std::optional<int>(static_cast<int>(megaSpin->Id)) : std::nullopt);
    }
    static void SpinLuckyWheelWith(std::optional<int> megaSpinId);
    static void WatchWinRewardCompleted();
    static void ClaimDailyBonusAdReward();
    static void ChangeUsername(const std::string& username);
    // The social-network session as {"uid", "name", "email"}, or none.
    static void LinkFacebookWithGuest(const std::optional<nlohmann::ordered_json>& fbData);
    static void LinkWithFirebase(const std::string& identityToken);
    static void OpenChest(int userChestId);
    static void UnlockChest(int userChestId);
    static void CreateMobileOrder(const std::string& productId);
    // The order the transaction was tagged with; JSON null for one that carries none.
    static void VerifyAndroidPurchase(const std::optional<std::string>& orderId, const std::string& productId,
        const std::string& purchaseData, const std::string& signature, const std::string& transactionId);
    static void VerifyIOSPurchase(const std::optional<std::string>& orderId, const std::string& productId,
        const std::string& receipt, const std::string& transactionId);
    static void UpdatePushToken(const std::string& pushToken);
    static void ClaimReferralCode(const std::string& code);
    static void RefreshCurrencies() {}
    static void BugReport(const std::string& /*cards*/, const std::string& /*readable*/) {}
    static void SyncPlayReward() {}

    static std::string GetMD5Hash(std::string_view text);
    // The proof of authorize and reconnect, with the proof key of the settings.
    static std::string MakeProof(int profileId, const std::string& preAuthKey);
    // 32 random lowercase hexadecimal digits in groups of 8, 4, 4, 4 and 12.
    static std::string NewOrderId();
};

}
