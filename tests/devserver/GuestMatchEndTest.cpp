// A match between two guests on the development server, played move by move through the
// game handlers: its end counts for both accounts, whoever made the last move.
#include "devserver/HandlerRegistry.h"
#include "devserver/ServerState.h"
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace devserver {
namespace {

using json = nlohmann::json;

// Two signed-in sessions share one table, with no network between them and the handlers. Sessions
// and heard messages are indexed by seat, which works because the two seats are 0 and 1.
class GuestMatchEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterDefaultHandlers(registry);
        for (int seat : { GinTable::HumanSeat, GinTable::BotSeat }) {
            // Two device names give two accounts. Only the id is kept, in the session, and the
            // account is looked up again when needed.
            const Account& account = state.accounts.ForDevice(seat == GinTable::HumanSeat ? "host-device" : "guest-device");
            sessions[seat].profileId = account.id;
            sessions[seat].authorized = true;
        }
        GinOptions options;
        options.botSeated = false;
        // One point is enough, so the first hand that scores ends the match.
        options.targetPoints = 1;
        options.seed = 7;
        // The seats carry the account ids, the same ids that key the tables and address the
        // pushes.
        table = std::make_shared<GinTable>(1, SeatInfo { Id(GinTable::HumanSeat), "Host", false, 5000 }, options);
        ASSERT_TRUE(table->SeatGuest(SeatInfo { Id(GinTable::BotSeat), "Guest", false, 5000 }));
        for (int seat : { GinTable::HumanSeat, GinTable::BotSeat })
            state.tables[Id(seat)] = table;
        // The table is readied directly, not through a handler, and the second call deals the
        // first hand.
        table->Ready(0.5, GinTable::BotSeat);
        table->Ready(0.5, GinTable::HumanSeat);
        ASSERT_TRUE(table->HandActive());
    }

    int Id(int seat) const { return sessions[seat].profileId; }
    // Dereferences the lookup unchecked, so it is meant only for the accounts created in SetUp.
    Account& AccountAt(int seat) { return *state.accounts.Find(Id(seat)); }

    // One request from the player at `seat`; what that player hears, replies and pushes.
    std::vector<json> Send(int seat, json request)
    {
        // Each request gets a new context, so the replies and pushes read below belong to this
        // request alone. The request's code must be a registered one, because the found handler is
        // called without a check.
        HandlerContext context(sessions[seat], state);
        (*registry.Find(request["_c"].get<std::string>()))(context, request);
        std::vector<json> heard = context.replies;
        for (auto& [profileId, message] : context.pushes)
            (profileId == Id(seat) ? heard : heardByOther[1 - seat]).push_back(message);
        return heard;
    }

    // The player whose turn it is takes and discards, by the scripted player's choices.
    void PlayTurn()
    {
        // The seat is read once, since the requests below can hand the turn to the other player.
        const int seat = table->CurrentPos();
        const ScriptedPlayer player;
        const auto passable = table->Sync(seat)["table"]["passable"];
        const bool mayPass = !passable.empty() && passable[0] == seat;
        const bool discardAllowed = !table->Sync(seat)["table"]["is_discard_locked"].get<bool>();
        const int top = table->DiscardPile().empty() ? -1 : table->DiscardPile().back();
        int taken = -1;
        switch (player.ChooseTake(table->Hand(seat), top, mayPass, discardAllowed)) {
        // A pass returns before lastMover is set, so that field names only a player who threw a
        // card or finished.
        case ScriptedPlayer::Take::Pass: Send(seat, { { "_c", "g_3" } }); return;
        case ScriptedPlayer::Take::Discard:
            Send(seat, { { "_c", "g_4" }, { "card_id", top } });
            taken = top;
            break;
        case ScriptedPlayer::Take::Stock: Send(seat, { { "_c", "g_5" } }); break;
        }
        const auto discard = player.ChooseDiscard(table->Hand(seat), taken);
        // Set before the request goes out, because that request may be the one that ends the
        // match.
        lastMover = seat;
        if (discard.claim)
            Send(seat, { { "_c", "g_8" }, { "data", *discard.claim } });
        else
            Send(seat, { { "_c", "g_6" }, { "card_id", discard.card } });
    }

    static bool Heard(const std::vector<json>& messages, const char* code)
    {
        return std::any_of(messages.begin(), messages.end(), [code](const json& message) { return message["_c"] == code; });
    }

    HandlerRegistry registry;
    ServerState state;
    Session sessions[2];
    std::shared_ptr<GinTable> table;
    // Pushes collected over the whole match for the seat that did not send the request.
    std::vector<json> heardByOther[2];
    int lastMover { -1 };
};

TEST_F(GuestMatchEndTest, BothAccountsCountTheMatchAndHearTheirOwnProgress)
{
    for (int turn = 0; turn < 200 && !table->MatchOver(); ++turn) {
        // A hand can end without points and leave the match open. Both seats then send tb_1 so
        // that the next hand is dealt before PlayTurn runs.
        if (!table->HandActive())
            for (int seat : { GinTable::HumanSeat, GinTable::BotSeat })
                Send(seat, { { "_c", "tb_1" } });
        PlayTurn();
    }
    ASSERT_TRUE(table->MatchOver());
    const int winner = table->Points(GinTable::HumanSeat) > table->Points(GinTable::BotSeat) ? GinTable::HumanSeat : GinTable::BotSeat;
    for (int seat : { GinTable::HumanSeat, GinTable::BotSeat }) {
        // The accounts are new, so exactly one match played shows that the end was counted once
        // for each, not once per request.
        EXPECT_EQ(AccountAt(seat).played, 1) << "seat " << seat;
        EXPECT_EQ(AccountAt(seat).won, seat == winner ? 1 : 0) << "seat " << seat;
    }
    // The player who did not make the last move gets no reply to read, so its progress can reach
    // it only as a push.
    const int other = 1 - lastMover;
    EXPECT_TRUE(Heard(heardByOther[other], "us_9")) << "the player who did not end the match hears its XP";
    EXPECT_TRUE(Heard(heardByOther[other], "cha_1")) << "and its challenges' progress";
}

}
}
