/*
 * Checks how the table's records are read from JSON and written back. One table of cases feeds
 * broken input to the readers and expects an exception, while the other tests read valid input and
 * compare the fields, with their defaults. ActiveTable supplies a complete table that single cases
 * then spoil by one key. The claim tests go the other way and compare the written text, and the
 * last group covers the point multipliers, where bad input is logged and not thrown.
 */
#include "account/UserManager.h"
#include "foundation/ServerRequest.h"
#include "support/EngineFixture.h"
#include "table/model/CardGroup.h"
#include "table/model/EndingRequestData.h"
#include "table/model/Player.h"
#include "table/model/PointGapModifier.h"
#include "table/model/TableData.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using qb::CardData;
using qb::CardGroup;
using qb::Player;
using qb::PointGapModifier;
using qb::TableData;

// Reads that must fail, each with the fragment of the error it must log (empty: none needed).
struct Refusal {
    const char* name;
    std::function<void()> read;
    // An empty text checks only that the read throws, which suits failures such as a missing key.
    const char* logged;
};

void PrintTo(const Refusal& value, std::ostream* out) { *out << value.name; }

class RefusedRecordTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedRecordTest, FailsTheReadWithoutCrashing)
{
    // The capture must exist before the read, or the logged error would be missed.
    engine::ConsoleCapture console;
    EXPECT_ANY_THROW(GetParam().read());
    if (*GetParam().logged) {
        EXPECT_TRUE(console.Contains(engine::LogLevel::Error, GetParam().logged));
    }
}

// Valid as it stands, so a case that removes or changes one key fails for that reason alone. The
// cost does not fit in 32 bits, and json::array keeps the single player a list, which nested
// braces may not do for one element.
json ActiveTable()
{
    return { { "id", 9 }, { "target_points", 100 }, { "cost", 5000000000LL }, { "point_gap_modifier_id", 2 },
        { "ps", json::array({ { { "pos", 0 }, { "name", "Ann" } } }) }, { "is_active", true },
        { "is_discard_locked", true }, { "stack_size", 20 }, { "discard", { 4, 17 } }, { "cur_pos", 1 }, { "nc", 12345 } };
}

// The cases sit just past the limits: cards run from 0 to 53, so 54 and -1 are refused, and seats
// are 0 or 1, so 2 and 3 are. A list that is the number 5 throws, whereas a null list is read as
// empty in CardGroupTest.
INSTANTIATE_TEST_SUITE_P(Records, RefusedRecordTest,
    testing::Values(Refusal { "GroupWithoutCards", [] { CardGroup::FromJson({ { "id", 1 } }); }, "" },
        Refusal { "GroupCardAboveTheDeck", [] { CardGroup::FromJson({ { "id", 1 }, { "cards", { 4, 54 } } }); }, "outside 0-53" },
        Refusal { "GroupCardNegative", [] { CardGroup::FromJson({ { "id", 1 }, { "cards", { -1, 4 } } }); }, "outside 0-53" },
        Refusal { "GroupsNotAnArray", [] { json groups = 5; CardGroup::FromJArray(&groups); }, "" },
        Refusal { "LayOffWithoutIndex", [] { qb::DeadwoodAddResult::FromJson({ { "dw_card_id", 3 }, { "in_group_index", 0 } }); }, "" },
        Refusal { "LayOffCardOutOfRange", [] { qb::DeadwoodAddResult::FromJson({ { "dw_card_id", 99 }, { "group_index", 0 }, { "in_group_index", 0 } }); }, "outside 0-53" },
        Refusal { "PlayerWithoutName", [] { Player::FromJson({ { "pos", 0 } }); }, "" },
        Refusal { "PlayerOnSeatTwo", [] { Player::FromJson({ { "pos", 2 }, { "name", "Ann" } }); }, "not 0 or 1" },
        Refusal { "ListPlayerWithoutChips", [] { Player::FromTableListJson({ { "id", 1 }, { "pos", 0 }, { "name", "A" }, { "status", 0 }, { "avatar_id", 3 }, { "rb", false } }); }, "" },
        Refusal { "TableWithoutCost", [] { auto table = ActiveTable(); table.erase("cost"); TableData::FromJson(table); }, "" },
        Refusal { "TableDiscardOutOfRange", [] { auto table = ActiveTable(); table["discard"] = { 4, 77 }; TableData::FromJson(table); }, "outside 0-53" },
        Refusal { "TableTurnOnSeatThree", [] { auto table = ActiveTable(); table["cur_pos"] = 3; TableData::FromJson(table); }, "not 0 or 1" },
        Refusal { "ActiveTableWithoutStock", [] { auto table = ActiveTable(); table.erase("stack_size"); TableData::FromJson(table); }, "" }));

TEST(CardGroupTest, ReadsArraysAndWritesItsTextForm)
{
    auto groups = json::array({ { { "id", 3 }, { "cards", { 1, 2, 3 } } }, { { "id", 4 }, { "cards", json::array() } } });
    auto read = CardGroup::FromJArray(&groups);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Cards, (std::vector<int> { 1, 2, 3 }));
    // The card part of the text is left out altogether for a group with no cards, as the next
    // check shows.
    EXPECT_EQ(read[0].ToString(), "ID = 3, Cards = 1,2,3");
    EXPECT_EQ(read[1].ToString(), "ID = 4");
    EXPECT_TRUE(CardGroup::FromJArray(nullptr).empty());
    // A default json value is null, so this covers a key that is present but null, and the line
    // before it covers a pointer to nothing.
    json null;
    EXPECT_TRUE(CardGroup::FromJArray(&null).empty());

    // The joker 52 stands in for 5 and must keep its middle place, because the order of the cards
    // tells which number it replaces.
    qb::SortedGroup meld({ CardData(4), CardData(52), CardData(6) }, true);
    meld.Id = 7;
    auto fromMeld = CardGroup::FromSortedGroup(meld);
    EXPECT_EQ(fromMeld.Id, 7);
    EXPECT_EQ(fromMeld.Cards, (std::vector<int> { 4, 52, 6 }));
}

// A position of -1 is accepted as it is and not refused as out of range; only the card id is held
// to 0-53.
TEST(DeadwoodAddResultTest, ReadsEveryLayOffInOrder)
{
    auto read = qb::DeadwoodAddResult::FromJArray(json::array({ { { "group_index", 1 }, { "in_group_index", -1 }, { "dw_card_id", 5 } },
        { { "group_index", 0 }, { "in_group_index", 3 }, { "dw_card_id", 53 } } }));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].GroupIndex, 1);
    EXPECT_EQ(read[0].InGroupIndex, -1);
    EXPECT_EQ(read[1].DeadwoodCardId, 53);
}

struct ClaimCase {
    const char* name;
    std::vector<int> deadwood;
    int thrown;
    bool isGin;
    const char* text;
};

void PrintTo(const ClaimCase& value, std::ostream* out) { *out << value.name; }

class ClaimJsonTest : public testing::TestWithParam<ClaimCase> {};

// The groups get ids 10 and 11, yet the expected text has 0 and 1, so the claim numbers them by
// position. The thrown card is left out of the deadwood: 0 and 51 with 51 thrown gives [0].
// Comparing text also fixes the order of the keys.
TEST_P(ClaimJsonTest, IsWrittenByteForByte)
{
    qb::EndingRequestData claim;
    auto melds = std::vector<std::vector<int>> { { 4, 5, 6 }, { 46, 33, 20 } };
    for (size_t i = 0; i < melds.size(); ++i) {
        std::vector<CardData> cards(melds[i].begin(), melds[i].end());
        // The first meld is marked as a run and the second, three cards of one number, as a set.
        claim.Groups.emplace_back(cards, i == 0);
        claim.Groups.back().Id = 10 + static_cast<int>(i);
    }
    claim.Thrown = GetParam().thrown;
    claim.IsGin = GetParam().isGin;
    for (int id : GetParam().deadwood)
        claim.DeadwoodCards.emplace_back(id);
    qb::ServerRequest request("g_8");
    request.Put("data", claim.ToJson());
    EXPECT_EQ(request.ToString(), GetParam().text);
}

// The first case has the thrown card as its only deadwood, so the list must be written as [] and
// not dropped. The second shows that the gin flag is passed on as given, even with card 0 left
// over.
INSTANTIATE_TEST_SUITE_P(Claims, ClaimJsonTest,
    testing::Values(ClaimCase { "KnockWithTheKingThrown", { 51 }, 51, false,
                        R"({"_c":"g_8","data":{"groups":[{"id":0,"cards":[4,5,6]},{"id":1,"cards":[46,33,20]}],"thrown":51,"deadwood":[],"is_gin":false}})" },
        ClaimCase { "GinFlagAndOtherDeadwoodKept", { 0, 51 }, 51, true,
            R"({"_c":"g_8","data":{"groups":[{"id":0,"cards":[4,5,6]},{"id":1,"cards":[46,33,20]}],"thrown":51,"deadwood":[0],"is_gin":true}})" }));

// Runs in the engine fixture because the account is reached through UserManager::Instance, which
// one test checks is not null.
class PlayerTest : public qb::test::EngineTest {};

// A missing avatar gives -1, not 0, so that absence differs from an avatar numbered 0.
TEST_F(PlayerTest, OnlySeatAndNameGiveTheDefaults)
{
    auto player = Player::FromJson({ { "pos", 1 }, { "name", "Bo" } });
    EXPECT_EQ(player.Pos, 1);
    EXPECT_EQ(player.Name, "Bo");
    EXPECT_EQ(player.Id, 0);
    EXPECT_EQ(player.AvatarId, -1);
    EXPECT_EQ(player.Chips, 0);
    EXPECT_FALSE(player.IsReady);
    EXPECT_FALSE(player.IsB);
    EXPECT_EQ(player.Wins(), 0);
    EXPECT_EQ(player.PrevWins, 0);
    EXPECT_FALSE(player.FbUid);
}

// 9007199254740993 is 2 to the power 53 plus 1, the first whole number a double cannot hold, so
// chips that passed through a double would come out one too low.
TEST_F(PlayerTest, ReadsEveryKeyWithExactChips)
{
    auto player = Player::FromJson({ { "id", 41 }, { "pos", 0 }, { "name", "Ann" }, { "fb_uid", "fb1" }, { "xp", 900 },
        { "vip_points", 12 }, { "chips", 9007199254740993LL }, { "status", 3 }, { "avatar_id", 8 }, { "is_ready", true },
        { "rb", true }, { "points", 55 }, { "wins", 2 }, { "streak", 4 } });
    EXPECT_EQ(player.Id, 41);
    EXPECT_EQ(player.FbUid, "fb1");
    EXPECT_EQ(player.Chips, 9007199254740993LL);
    EXPECT_EQ(player.Wins(), 2);
    EXPECT_EQ(player.PrevWins, 0);
    EXPECT_TRUE(player.IsB);
    EXPECT_EQ(player.Streak, 4);
    // Only SetWins moves the old count to PrevWins: reading 2 wins leaves it at 0, setting 3 makes
    // it 2, and ResetWins clears both.
    player.SetWins(3);
    EXPECT_EQ(player.PrevWins, 2);
    player.ResetWins();
    EXPECT_EQ(player.Wins(), 0);
    EXPECT_EQ(player.PrevWins, 0);
}

// The row carries 40 points, but this form does not read them, so Points stays 0. Chips are read
// and, unlike in the full form, must be present.
TEST_F(PlayerTest, TableListFormKeepsOtherFieldsAtTheirInitialValues)
{
    auto players = Player::FromTableListJsonArray(json::array({ { { "id", 5 }, { "pos", 1 }, { "name", "Cy" }, { "status", 2 },
        { "avatar_id", 3 }, { "rb", true }, { "chips", 70 }, { "points", 40 } } }));
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].Chips, 70);
    EXPECT_EQ(players[0].Points, 0);
    EXPECT_FALSE(players[0].IsReady);
}

// Both records take their chips from the account, but only the one with the account's profile id
// counts as Self; the opponent's id of -1 keeps it apart from 41.
TEST_F(PlayerTest, SelfAndOwnRecordsComeFromTheAccount)
{
    auto* user = qb::UserManager::Instance();
    ASSERT_NE(user, nullptr);
    user->ProfileId = 41;
    user->Username = "Me";
    user->SetChips(1234);
    auto me = Player::CreateMe(1);
    EXPECT_TRUE(me.Self());
    EXPECT_EQ(me.Name, "Me");
    EXPECT_EQ(me.Chips, 1234);
    EXPECT_TRUE(me.IsReady);
    auto opponent = Player::CreateTutorialOpponent(0);
    EXPECT_FALSE(opponent.Self());
    EXPECT_EQ(opponent.Id, -1);
    EXPECT_EQ(opponent.AvatarId, 27);
    EXPECT_EQ(opponent.Chips, 1234);
    EXPECT_TRUE(opponent.IsB);
}

// The discard pile, stock and turn are all in the object, and a passable list is added, yet none
// of it may be read while is_active is false. Cost and players are read either way.
TEST_F(PlayerTest, InactiveTableIgnoresThePlayState)
{
    auto object = ActiveTable();
    object["is_active"] = false;
    object["passable"] = { 0, 1 };
    auto table = TableData::FromJson(object);
    EXPECT_EQ(table.Cost, 5000000000LL);
    EXPECT_EQ(table.NumPlayers(), 1);
    EXPECT_TRUE(table.HasEmptySeats());
    EXPECT_FALSE(table.IsDiscardLocked);
    EXPECT_EQ(table.StackSize, 0);
    EXPECT_EQ(table.CurrentPos, 0);
    EXPECT_FALSE(table.NextInStack);
    EXPECT_FALSE(table.Discard);
    EXPECT_FALSE(table.PassablePositions);
}

// ActiveTable has no passable key, and an active table turns that into a present but empty list;
// an inactive table has no list at all.
TEST_F(PlayerTest, ActiveTableReadsThePlayStateAndAnEmptyPassableList)
{
    auto table = TableData::FromJson(ActiveTable());
    EXPECT_TRUE(table.IsDiscardLocked);
    EXPECT_EQ(table.StackSize, 20);
    EXPECT_EQ(table.Discard, (std::vector<int> { 4, 17 }));
    EXPECT_EQ(table.CurrentPos, 1);
    EXPECT_EQ(table.NextInStack, 12345);
    ASSERT_TRUE(table.PassablePositions);
    EXPECT_TRUE(table.PassablePositions->empty());
}

// Most of these could pass for a real seat after a loose conversion: 4294967296 cut to 32 bits is
// 0, 0.5 truncates to 0 and true counts as 1. The good seats around each show that the bad entry
// is not merely skipped.
TEST_F(PlayerTest, ABadPassableSeatRefusesTheWholeTable)
{
    for (const json& seat : { json(7), json(4294967296), json(0.5), json(true) }) {
        auto object = ActiveTable();
        object["passable"] = { 1, seat, 0 };
        EXPECT_THROW(TableData::FromJson(object), std::exception) << seat.dump();
    }
}

// The row is marked active but has no stock or turn, which the full form would refuse; the list
// form accepts it and leaves Discard unset.
TEST_F(PlayerTest, EmptySeatsAndTableListRows)
{
    EXPECT_TRUE(TableData().HasEmptySeats());
    EXPECT_EQ(TableData().NumPlayers(), 0);
    auto row = TableData::FromTableListJson({ { "id", 3 }, { "target_points", 50 }, { "cost", 10 }, { "is_active", true },
        { "ps", json::array({ { { "pos", 0 }, { "name", "A" } }, { { "pos", 1 }, { "name", "B" } } }) } });
    EXPECT_FALSE(row.HasEmptySeats());
    EXPECT_FALSE(row.HasJokers);
    EXPECT_FALSE(row.Discard);
}

// A missing leave key gives 2, and null lists count as empty. A missing max does not throw: the id
// is kept, both lists stay empty although they were sent, and an exception is logged.
TEST(PointGapModifierTest, ReadsDefaultsAndToleratesAMissingMax)
{
    engine::ConsoleCapture console;
    auto full = PointGapModifier::FromJson({ { "id", 2 }, { "max", 3 }, { "multipliers", { 2, 3 } }, { "ranges", { 20, 40 } } });
    EXPECT_EQ(full.LeaveMultiplier, 2);
    EXPECT_EQ(full.Max, 3);
    auto nullLists = PointGapModifier::FromJson({ { "id", 2 }, { "max", 3 }, { "multipliers", nullptr }, { "ranges", nullptr } });
    EXPECT_TRUE(nullLists.Ranges.empty());
    auto partial = PointGapModifier::FromJson({ { "id", 6 }, { "multipliers", { 2 } }, { "ranges", { 10 } } });
    EXPECT_EQ(partial.Id, 6);
    EXPECT_TRUE(partial.Multipliers.empty());
    EXPECT_TRUE(partial.Ranges.empty());
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "PointGapModifier"));
}

// Ranges and multipliers are matched by index, so lists of unequal length are dropped whole. A gap
// of 50 then gives 1, the value that changes nothing.
TEST(PointGapModifierTest, MismatchedListsAreRefusedWithALoggedError)
{
    engine::ConsoleCapture console;
    auto modifier = PointGapModifier::FromJson({ { "id", 2 }, { "max", 3 }, { "multipliers", { 2 } }, { "ranges", { 20, 40 } } });
    EXPECT_TRUE(modifier.Ranges.empty());
    EXPECT_EQ(modifier.GetMultiplierForValue(50), 1);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "2 ranges but 1 multipliers"));
}

class MultiplierTest : public testing::TestWithParam<std::pair<int, int>> {};

// The last range not above the gap decides: 10 is below both and gives 1, 20 and 39 give 2, and 40
// and 400 give 3. A gap equal to a range already belongs to it.
TEST_P(MultiplierTest, TakesTheRangeAtOrBelowTheGap)
{
    PointGapModifier modifier;
    modifier.Ranges = { 20, 40 };
    modifier.Multipliers = { 2, 3 };
    EXPECT_EQ(modifier.GetMultiplierForValue(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Gaps, MultiplierTest,
    testing::Values(std::pair { 10, 1 }, std::pair { 20, 2 }, std::pair { 39, 2 }, std::pair { 40, 3 }, std::pair { 400, 3 }));

}
