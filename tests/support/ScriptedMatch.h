#pragma once

// One match against the development server's bot on a client's connection, each move
// chosen by the server's own rules from the hand the server holds, so that a test's
// outcome does not hang on the client's solver. For test programs that link the server.
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"
#include "devserver/handlers/Lobby.h"
#include "foundation/ServerRequest.h"

#include <functional>
#include <optional>

namespace qb::test {

// The first table of the first saloon the server lists with nobody at it and no game
// running, 0 when there is none yet.
inline int FreeListedTable(devserver::DevServer& server)
{
    int id = 0;
    server.WithState([&](devserver::ServerState& state) {
        if (!state.lobby)
            return;
        for (const auto& table : state.lobby->TablesJson(1))
            if (id == 0 && !table.value("is_active", false) && table.value("ps", nlohmann::json::array()).empty())
                id = table.at("id");
    });
    return id;
}

// Plays the player's side of the match the server holds for the profile, from where it
// stands, until `stop` holds before a move or the match is over; `send` sends a request
// and waits until the server has answered it. True when the match is over.
inline bool PlayScriptedMoves(devserver::DevServer& server, int profileId,
    const std::function<void(const ServerRequest&)>& send, const std::function<bool()>& stop = {})
{
    const devserver::ScriptedPlayer player;
    int takenFromDiscard = -1;
    for (int guard = 0; guard < 300; ++guard) {
        std::optional<ServerRequest> move;
        bool over = false;
        server.WithState([&](devserver::ServerState& state) {
            const auto found = state.tables.find(profileId);
            if (found == state.tables.end())
                return;
            auto& table = *found->second;
            over = table.MatchOver();
            if (over)
                return;
            if (!table.HandActive()) {
                move.emplace("tb_1");
                return;
            }
            const auto sync = table.Sync(devserver::GinTable::HumanSeat)["table"];
            const auto& hand = table.Hand(devserver::GinTable::HumanSeat);
            if (hand.size() == 10) {
                const bool mayPass = !sync["passable"].empty() && sync["passable"][0] == devserver::GinTable::HumanSeat;
                const int top = table.DiscardPile().empty() ? -1 : table.DiscardPile().back();
                switch (player.ChooseTake(hand, top, mayPass, !sync["is_discard_locked"].get<bool>())) {
                case devserver::ScriptedPlayer::Take::Pass: move.emplace("g_3"); break;
                case devserver::ScriptedPlayer::Take::Discard:
                    move.emplace("g_4");
                    move->Put("card_id", top);
                    takenFromDiscard = top;
                    break;
                case devserver::ScriptedPlayer::Take::Stock:
                    move.emplace("g_5");
                    takenFromDiscard = -1;
                    break;
                }
                return;
            }
            const auto discard = player.ChooseDiscard(hand, takenFromDiscard);
            if (discard.claim) {
                move.emplace("g_8");
                move->Put("data", nlohmann::ordered_json(*discard.claim));
            } else {
                move.emplace("g_6");
                move->Put("card_id", discard.card);
            }
        });
        if (over)
            return true;
        if (!move || (stop && stop()))
            return false;
        send(*move);
    }
    return false;
}

// Starts a match with "dv_1" (to one point unless the request says otherwise) and plays it
// out. False when the match did not end.
inline bool PlayScriptedMatch(devserver::DevServer& server, int profileId, uint32_t seed,
    const std::function<void(const ServerRequest&)>& send)
{
    ServerRequest start("dv_1");
    start.Put("seed", static_cast<int>(seed));
    start.Put("target_points", 1);
    send(start);
    return PlayScriptedMoves(server, profileId, send);
}

}
