/*
 * Listens to network messages while enabled and routes two challenge codes: a progress push goes
 * straight to ChallengeManager, while a successful claim is raised as an event that
 * ChallengeManager subscribes to. Other codes, and claims that did not succeed, are ignored.
 */
#include "progression/ChallengeActionDispatcher.h"

#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "net/NetworkManager.h"
#include "progression/ChallengeManager.h"
#include "progression/MessageCode.h"
#include "protocol/ServerCommands.h"

namespace qb {

using J = JsonExtensions;

void ChallengeActionDispatcher::OnEnable()
{
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const nlohmann::json& message) { OnReadMessage(message); });
}

void ChallengeActionDispatcher::OnReadMessage(const nlohmann::json& message)
{
    const auto code = MessageCode(message);
    // at() throws when "challenge" or "reward" is missing. The catch turns that into a log line,
    // so one malformed message does not unwind into the code that raised the event.
    try {
        if (code == ServerCommands::ChallengeUpdateProgress) {
            J::GetLong(message, "amount"); // read, not used
            if (auto* challenges = ChallengeManager::Instance())
                challenges->UpdateChallenge(message.at("challenge"));
        } else if (code == ServerCommands::ChallengeClaimReward && Helpers::IsSuccess(message)) {
            const auto& reward = message.at("reward");
            const int64_t chips = J::GetLong(reward, "chip", 0);
            const int64_t tokens = J::GetLong(reward, "token", 0);
            const int64_t points = J::GetLong(reward, "cp", 0);
            WhenChallengeRewardClaimed.Raise(J::GetInt(message, "id"), chips, tokens, points);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("Message " + std::string(code) + " could not be read: " + error.what());
    }
}

}
