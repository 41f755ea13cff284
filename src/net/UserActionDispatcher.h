#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"
#include "net/SignInReplies.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace qb {

// Who takes each part of the sign-in replies. The managers live in the layers above the
// network; each layer sets its receivers at start-up. A receiver that is not set is
// skipped, and the steps after it go on.
struct SignInReceivers {
    // Account (device check, authorize, reconnect).
    std::function<void(const DeviceUser&)> UserExists;
    std::function<void(const nlohmann::json& appVersions)> VersionAuthorized;
    // False stops the authorization: the installed version is below the minimum.
    std::function<bool()> CanPlay;
    std::function<void(const nlohmann::json& avatars)> AvatarsAuthorized;
    std::function<void(const AuthorizedAccount&)> Authorized;
    std::function<void(int64_t chips)> SetChips;

    // Feature managers, in the order the authorize reply hands them their parts.
    std::function<void(const nlohmann::json& saloons, int matchWithBotDelay)> Saloons; // LobbyManager
    std::function<void(const nlohmann::json& levels)> Levels;                          // LevelManager
    std::function<void(const nlohmann::json& vipLevels)> VipLevels;                    // VipManager
    std::function<void(const nlohmann::json& chests)> Chests;                          // ChestManager
    std::function<void(const nlohmann::json& vaults)> Vaults;                          // RewardManager
    std::function<void(const nlohmann::json& inbox, const nlohmann::json& announcements)> Inbox; // InboxManager
    std::function<void(const nlohmann::json& gifts)> Gifts;                            // GiftManager
    std::function<void(const nlohmann::json& friends, const nlohmann::json& pending)> Friends; // FriendManager
    std::function<void(const nlohmann::json& leagues)> Leagues;                        // LeagueManager
    std::function<void(const nlohmann::json& watchWin)> WatchWin;                      // WatchWinManager
    std::function<void(const nlohmann::json& luckyWheel)> LuckyWheel;                  // LuckyWheelManager
    std::function<void(const nlohmann::json& challenges)> Challenges;                  // ChallengeManager
    std::function<void(const nlohmann::json& pointGaps)> PointGaps;                    // GameManager
    std::function<void(const nlohmann::json& shop, const nlohmann::json& piggyBank)> Shop; // ShopManager
    std::function<void(int saloonId)> RestoredInSaloon;                                // LobbyManager
    // A game in progress at sign-in: whether it runs, and the last finished hand if any.
    std::function<void(bool isActive, const nlohmann::json* lastEndResult)> GameRestoredAtAuthorize; // GameManager
    std::function<void()> ReturnToLobby;                                               // GameManager
    std::function<void(bool useTestAds)> AdsAuthorized;                                // AdsManager
    std::function<void()> VibrateSuccess;                                              // VibrationManager

};

// Handles the device-check, authorize and reconnect replies while enabled.
class UserActionDispatcher final : public StaticInstance<UserActionDispatcher> {
public:
    static inline engine::Event<> WhenUserAuthorized;
    static inline SignInReceivers Receivers;

    // One incoming message; codes other than this dispatcher's are ignored.
    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleCheckDeviceUser(const nlohmann::json& reply);
    void HandleAuthorize(const nlohmann::json& reply);
    void AuthorizeSteps(const nlohmann::json& reply);
    void HandleReconnect(const nlohmann::json& reply);
    // A reply that could not be read is reported to the player with a way to retry.
    void ReplyUnreadable(const std::string& code, const std::exception& error);

    engine::Subscription _onReadMessage;
};

}
