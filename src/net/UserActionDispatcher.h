#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"
#include "net/GiftMessages.h"
#include "net/SignInReplies.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qb {

// Handles the device-check, authorize and reconnect replies while enabled.
class UserActionDispatcher final : public StaticInstance<UserActionDispatcher> {
public:
    static inline engine::Event<> WhenUserAuthorized;

    // The feature managers' parts of the authorize reply, raised in reply order. A part is
    // read only while its manager listens, so a feature not built yet leaves its part alone.
    static inline engine::Event<const nlohmann::json& /*saloons*/, int /*matchWithBotDelay*/> WhenSaloonsReceived;
    static inline engine::Event<const nlohmann::json&> WhenLevelsReceived;
    static inline engine::Event<const nlohmann::json&> WhenVipLevelsReceived;
    static inline engine::Event<const nlohmann::json&> WhenChestsReceived;
    static inline engine::Event<const nlohmann::json&> WhenVaultsReceived;
    static inline engine::Event<const nlohmann::json& /*inbox*/, const nlohmann::json& /*announcements*/> WhenInboxReceived;
    static inline engine::Event<const std::vector<GiftData>&> WhenGiftsReceived;
    static inline engine::Event<const nlohmann::json& /*friends*/, const nlohmann::json& /*pending*/> WhenFriendsReceived;
    static inline engine::Event<const nlohmann::json&> WhenLeaguesReceived;
    static inline engine::Event<const nlohmann::json&> WhenWatchWinReceived;
    static inline engine::Event<const nlohmann::json&> WhenLuckyWheelReceived;
    static inline engine::Event<const nlohmann::json&> WhenChallengesReceived;
    static inline engine::Event<const nlohmann::json& /*shop*/, const nlohmann::json& /*piggyBank*/> WhenShopReceived;
    // The saloon the player was in, from the authorize or the reconnect reply.
    static inline engine::Event<int> WhenRestoredInSaloon;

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
