/*
 * Routes incoming server messages whose code starts with "lea_" to the league manager. It listens
 * while enabled, picks the branch by the message code and keeps no league data itself. A reading
 * error is logged here and goes no further.
 */
#include "progression/LeagueActionDispatcher.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "net/NetworkManager.h"
#include "progression/LeagueManager.h"
#include "progression/MessageCode.h"
#include "protocol/ServerCommands.h"

namespace qb {

using J = JsonExtensions;

void LeagueActionDispatcher::OnEnable()
{
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const nlohmann::json& message) { OnReadMessage(message); });
}

void LeagueActionDispatcher::OnReadMessage(const nlohmann::json& message)
{
    const auto code = MessageCode(message);
    // With position 0, rfind can match at the very start only: "lea_1" gives 0 and goes on, while
    // "xlea_1" gives npos and is dropped.
    if (code.rfind("lea_", 0) != 0)
        return;
    auto* leagues = LeagueManager::Instance();
    if (!leagues)
        return;
    try {
        if (code == ServerCommands::LeagueGetProgress) {
            if (const auto* progress = J::TryGetJson(message, "league_progress"))
                leagues->UpdateLeagueProgress(*progress);
        } else if (code == ServerCommands::LeagueGetCups) {
            // A missing or null "cups" leaves the stored cups alone; an empty array replaces them
            // with none.
            if (const auto cups = message.find("cups"); cups != message.end() && !cups->is_null())
                leagues->SetLeagueCups(LeagueCup::FromJArray(&*cups));
        } else if (code == ServerCommands::LeagueReadLeagueResult) {
            const int32_t result = J::GetInt(message, "result");
            // The stored result is dropped only once the server confirms with 0.
            if (result == 0)
                leagues->ResetPrevLeagueResult();
            else
                engine::Debug::LogError("Error reading league result, code = " + std::to_string(result));
        } else if (code == ServerCommands::LeagueAnnounceFinalization) {
            leagues->FinalizationAnnouncement(message);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("Message " + std::string(code) + " could not be read: " + error.what());
    }
}

}
