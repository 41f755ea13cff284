/*
 * Feeds server replies to the lobby as JSON and checks what follows: events, the game session,
 * toasts, alerts and chip offers. The "_c" value picks the reply kind, and in most kinds "result"
 * separates success from refusal. The fixture records the events in plain fields, while views and
 * toasts are looked up after a Step. Malformed replies must leave the earlier state as it was.
 */
#include "LobbyFixture.h"

#include "engine/ManualClock.h"
#include "table/model/GameManager.h"

#include <gmock/gmock.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

class LobbyActionDispatcherTest : public LobbyFixture {
protected:
    void SetUp() override
    {
        LobbyFixture::SetUp();
        events += LobbyActionDispatcher::WhenTableListNeedsRefresh.Subscribe([this] { ++refreshes; });
        events += LobbyActionDispatcher::WhenPlayersInSaloonFetched.Subscribe(
            [this](const std::vector<Player>& players) { fetched.push_back(players); });
        events += LobbyManager::OnJoinedMatchMaking.Subscribe([this](const GameTemplateRef& t) { joinedTemplate = t; });
        events += LobbyManager::OnLeftMatchMaking.Subscribe([this] { ++left; });
        events += LobbyManager::OnMatchMakingFound.Subscribe([this](const TableData& table) { foundTable = table.Id; });
        events += GameManager::OnPlayerReady.Subscribe([this](int32_t id) { readyIds.push_back(id); });
    }
    void TearDown() override
    {
        // The handlers capture this while the events are static, so they are dropped before the
        // rest of the fixture is taken down.
        events.Reset();
        LobbyFixture::TearDown();
    }

    static json Seat(int id, int pos, const char* name) { return { { "id", id }, { "pos", pos }, { "name", name } }; }
    // Two seats, at positions 0 and 1, shared by the join and match-found tests. The player's own
    // seat is among them, and the cost of 250 turns up again as the session's game cost.
    static json MatchTable(int id)
    {
        return { { "id", id }, { "target_points", 50 }, { "cost", 250 }, { "point_gap_modifier_id", 1 },
            { "ps", json::array({ Seat(MeId, 0, "Tester"), Seat(9001, 1, "Dealer Bot") }) }, { "is_active", false } };
    }

    // Null means that no offer is open, so tests must check it before they read the amount.
    const NotEnoughChipsViewExtras* Offer() const
    {
        return IsOpen(ViewKey::NotEnoughChips) ? ExtrasOf<NotEnoughChipsViewExtras>(ViewKey::NotEnoughChips) : nullptr;
    }

    engine::SubscriptionSet events;
    int refreshes { 0 };
    int left { 0 };
    int foundTable { 0 };
    std::vector<std::vector<Player>> fetched;
    GameTemplateRef joinedTemplate;
    std::vector<int32_t> readyIds;
};

// Entries of "others" count as fetched players, and the same entry twice gives two, so nothing is
// merged. Without "players" the event isn't raised at all, even though "others" is readable.
TEST_F(LobbyActionDispatcherTest, PlayersInSaloonListPlayersThenOthersAndNeedThePlayersKey)
{
    const json other = { { "id", 5 }, { "pos", 0 }, { "name", "Otto" }, { "status", 1 }, { "avatar_id", 2 }, { "rb", false }, { "chips", 10 } };
    Receive(json { { "_c", "lo_1" }, { "players", json::array() }, { "others", json::array({ other, other }) } });
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].size(), 2u);
    Receive(json { { "_c", "lo_1" }, { "others", json::array({ other }) } });
    EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(LobbyActionDispatcherTest, AJoinTableReplySeatsThePlayerAndRestoresTheSaloon)
{
    // Loaded first, so that saloon_id 2 has a saloon to be found.
    LoadCatalogue();
    Receive(json { { "_c", "lo_3" }, { "result", 0 }, { "table", MatchTable(77) },
        { "players", MatchTable(77)["ps"] }, { "pos", 0 }, { "saloon_id", 2 } });
    EXPECT_EQ(GameManager::Instance()->Session().TableId, 77);
    EXPECT_EQ(lobby->CurrentSaloon->Id, 2);
    // The session is filled while the reply is handled; the table view is looked for after a
    // frame.
    Step();
    EXPECT_TRUE(IsOpen(ViewKey::Table));
}

TEST_F(LobbyActionDispatcherTest, AJoinTableReplyWithASeatOffTheTableIsRefusedAndLogged)
{
    // Position 4 is neither of the table's seats, 0 and 1. The reply is turned down before the
    // session takes over table 78.
    Receive(json { { "_c", "lo_3" }, { "result", 0 }, { "table", MatchTable(78) }, { "players", json::array() }, { "pos", 4 } });
    EXPECT_NE(GameManager::Instance()->Session().TableId, 78);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "lo_3 could not be read"));
}

// An empty toast means that none is expected. The "_c" key is left out of the reply because the
// test adds it.
struct RefusalCase {
    const char* name;
    json reply;
    std::string toast;
    int refreshes;
    int64_t chipsRequired; // -1: no offer
};

// Lets gtest print the case by its name when a test fails.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

class JoinTableRefusalTest : public LobbyActionDispatcherTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(JoinTableRefusalTest, EachRefusalHasItsToastRefreshOrOffer)
{
    // Copied because the parameter is const and the command still has to be added.
    json reply = GetParam().reply;
    reply["_c"] = "lo_3";
    Receive(reply);
    Step();
    EXPECT_EQ(Toasted(), GetParam().toast);
    EXPECT_EQ(refreshes, GetParam().refreshes);
    const auto* offer = Offer();
    if (GetParam().chipsRequired < 0) {
        EXPECT_EQ(offer, nullptr);
    } else {
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->ChipsRequired, GetParam().chipsRequired);
    }
}

// One code can have two meanings: 80008003 is "Game started." with is_active true and "Table is
// full." without it. For missing chips the offer is the shortfall, not the cost: 12000 asked and
// 7000 offered means the player holds 5000. Without a cost there is nothing to subtract from, so
// no offer opens. An unlisted code is shown in the toast.
INSTANTIATE_TEST_SUITE_P(Lobby, JoinTableRefusalTest,
    testing::Values(
        RefusalCase { "GameStarted", { { "result", 80008003 }, { "is_active", true } }, "Game started.", 1, -1 },
        RefusalCase { "TableFull", { { "result", 80008003 } }, "Table is full.", 1, -1 },
        RefusalCase { "GameNotFound", { { "result", 80008001 } }, "", 1, -1 },
        RefusalCase { "NotEnoughChips", { { "result", 80008002 }, { "cost", 12000 } }, "", 0, 7000 },
        RefusalCase { "NotEnoughChipsWithoutCost", { { "result", 80008002 } }, "", 0, -1 },
        RefusalCase { "Other", { { "result", 80008009 } }, "Couldn't join game. E: 80008009.", 0, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

// This refusal has no toast, as the GameNotFound case shows, so besides the refresh the log is its
// trace.
TEST_F(LobbyActionDispatcherTest, AnUnknownGameIsLogged)
{
    Receive(R"({"_c":"lo_3","result":80008001})");
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Game not found!"));
}

TEST_F(LobbyActionDispatcherTest, ATableListReplacesTheTablesAndABadOneKeepsThem)
{
    int updates = 0;
    auto subscription = LobbyManager::OnTablesUpdated.Subscribe([&] { ++updates; });
    Receive(json { { "_c", "lo_6" }, { "tables", json::array({ ListedTable(1, 1, false), ListedTable(2, 2, true) }) } });
    ASSERT_EQ(lobby->Tables().size(), 2u);
    EXPECT_EQ(lobby->Tables()[1].NumPlayers(), 2);
    Receive(R"({"_c":"lo_6"})");
    json broken = ListedTable(3, 1, false);
    broken.erase("cost");
    // The first entry is fine and the second lacks its cost. Table 4 must not slip in: the list is
    // taken as a whole or not at all, so tables 1 and 2 stay and the update count remains 1.
    Receive(json { { "_c", "lo_6" }, { "tables", json::array({ ListedTable(4, 0, false), broken }) } });
    EXPECT_EQ(lobby->Tables().size(), 2u);
    EXPECT_EQ(lobby->Tables()[0].Id, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(Console().ContainsText("key 'tables' not found"));
    EXPECT_TRUE(Console().ContainsText("key 'cost' not found"));
}

TEST_F(LobbyActionDispatcherTest, AJoinMatchMakingReplyAnnouncesItsTemplate)
{
    Receive(json { { "_c", "lo_11" }, { "result", 0 }, { "template", Template(13, 500, 50, 2) } });
    ASSERT_NE(joinedTemplate, nullptr);
    EXPECT_EQ(joinedTemplate->Id, 13);
    // The same reference must come with the event and be remembered by the manager, not just an
    // equal id. The template is in the reply itself, so no catalogue is loaded.
    EXPECT_EQ(lobby->LastJoinedTemplate(), joinedTemplate);
}

// The refusal carries just a template id, so the cost has to be looked up among the templates of
// the current saloon. Template 32 is found in saloon 3 and leads to an offer; 11 is not, so
// nothing opens.
TEST_F(LobbyActionDispatcherTest, NotEnoughChipsForMatchMakingOffersTheShortfallOfATemplateOfTheSaloon)
{
    LoadCatalogue();
    lobby->RestoredInSaloon(3);
    Receive(R"({"_c":"lo_11","result":80008005,"gt_id":32})");
    Step();
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(Offer()->ChipsRequired, 5000);
    // Put away first, or the old offer would still be open and hide the result of the second
    // reply.
    rig.navigator->Hide(ViewKey::NotEnoughChips);
    Receive(R"({"_c":"lo_11","result":80008005,"gt_id":11})");
    Step();
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(joinedTemplate, nullptr);
}

// The same reply is sent twice with just IsAdmin changed, so the alert depends on that flag alone.
TEST_F(LobbyActionDispatcherTest, OtherMatchMakingRefusalsAlertOnlyAdministrators)
{
    Receive(R"({"_c":"lo_11","result":80008002,"gt_id":3})");
    Step();
    EXPECT_FALSE(IsOpen(ViewKey::Alert));
    UserManager::Instance()->IsAdmin = true;
    Receive(R"({"_c":"lo_11","result":80008002,"gt_id":3})");
    Step();
    ASSERT_TRUE(IsOpen(ViewKey::Alert));
    const auto* alert = ExtrasOf<AlertExtras>(ViewKey::Alert);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "TEST: Join Error");
    EXPECT_EQ(alert->Message, "Code: 80008002");
}

// A reply without a table raises no event. With one, the session is filled from the table's own
// "ps" list, since this reply has no separate players.
TEST_F(LobbyActionDispatcherTest, AMatchFoundSeatsBothPlayersAndNeedsATable)
{
    Receive(R"({"_c":"lo_12"})");
    EXPECT_EQ(foundTable, 0);
    Receive(json { { "_c", "lo_12" }, { "table", MatchTable(90) } });
    EXPECT_EQ(foundTable, 90);
    auto* game = GameManager::Instance();
    EXPECT_EQ(game->Session().TableId, 90);
    EXPECT_EQ(game->Session().Players.size(), 2u);
    EXPECT_EQ(game->Session().GameCost, 250);
}

TEST_F(LobbyActionDispatcherTest, LeavingMatchMakingIsAnnouncedOnlyOnSuccess)
{
    Receive(R"({"_c":"lo_13","result":1})");
    EXPECT_EQ(left, 0);
    Receive(R"({"_c":"lo_13","result":0})");
    EXPECT_EQ(left, 1);
}

TEST_F(LobbyActionDispatcherTest, AReadyReplyWaitsItsDelayAndReadyRefusalsOfferChipsWhenTheyCarryACost)
{
    Receive(json { { "_c", "lo_12" }, { "table", MatchTable(91) } });
    // "__d" holds back this one reply by half a second without blocking the next, so player 1001
    // is ready before 9001.
    Receive(R"({"_c":"lo_15","result":0,"__d":0.5,"pl_id":9001})");
    Receive(R"({"_c":"lo_15","result":0,"pl_id":1001})");
    EXPECT_EQ(readyIds, std::vector<int32_t> { 1001 });
    // A little more than 0.5, so the delayed reply is surely due. With both seats ready, the whole
    // table is.
    engine::ManualClock().Advance(0.55);
    EXPECT_EQ(readyIds, (std::vector<int32_t> { 1001, 9001 }));
    EXPECT_TRUE(GameManager::Instance()->IsEveryoneReady());

    // In a join reply this code means an unknown game; here it is the cost that decides. Without
    // one no offer opens, and with 8000 the offer is 3000.
    Receive(R"({"_c":"lo_15","result":80008001})");
    Step();
    EXPECT_EQ(Offer(), nullptr);
    Receive(R"({"_c":"lo_15","result":80008001,"cost":8000})");
    Step();
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(Offer()->ChipsRequired, 3000);
}

// The first two need only be survived: one belongs to another family, the other is an array
// without a command. The last is of the lobby's family but lacks its fields, so it must be logged.
TEST_F(LobbyActionDispatcherTest, OtherFamiliesAndUnreadableMessagesAreLeftAlone)
{
    Receive(R"({"_c":"g_1"})");
    Receive(R"([1,2])");
    Receive(R"({"_c":"lo_2","result":0})");
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "lo_2 could not be read"));
}

}
}
