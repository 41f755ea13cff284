/*
 * Checks how the lobby model turns server JSON into saloon and template records, answers lookups
 * over them, follows join messages and queues the first-launch popups. The record tests call
 * FromJson directly on JSON from the fixture's static builders and need no engine. The others run
 * inside LobbyFixture, where UpdateSaloons loads a catalogue and Receive plays a server reply. The
 * model starts each of those tests without saloons, so several tests first look at the answers
 * given before a catalogue is loaded.
 */
#include "LobbyFixture.h"

#include "engine/ManualClock.h"
#include "lobby/LobbyRecords.h"

#include <gmock/gmock.h>

namespace qb::test {
namespace {

using json = nlohmann::json;
using testing::ElementsAre;
using testing::ElementsAreArray;

// ---------------------------------------------------------------- records

struct TargetCase {
    // Becomes the test's suffix through the lambda at the instantiation, so it must be unique in
    // the suite and made of letters and digits.
    const char* name;
    json templates;
    std::vector<int32_t> targets;
};

// Lets GoogleTest print the case by name in place of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const TargetCase& c) { return out << c.name; }

class SaloonTemplatesTest : public testing::TestWithParam<TargetCase> {};

// Duplicates go and the rest is sorted: targets 100, 30, 30, 50 become 30, 50, 100, while
// GameTemplates still holds four records. A null list counts as no templates, and each template
// points back to the saloon that was parsed.
TEST_P(SaloonTemplatesTest, TargetScoresAreTheDistinctTargetsAscending)
{
    json object = LobbyFixture::Saloon(7, "Seven", 0, GetParam().templates);
    auto saloon = SaloonData::FromJson(object);
    EXPECT_THAT(saloon->TargetScores(), ElementsAreArray(GetParam().targets));
    EXPECT_EQ(saloon->GameTemplates().size(), GetParam().templates.is_array() ? GetParam().templates.size() : 0);
    for (const auto& gameTemplate : saloon->GameTemplates())
        EXPECT_EQ(gameTemplate->Saloon(), saloon);
}

INSTANTIATE_TEST_SUITE_P(Lobby, SaloonTemplatesTest,
    testing::Values(
        TargetCase { "Mixed", json::array({ LobbyFixture::Template(1, 10, 100), LobbyFixture::Template(2, 10, 30),
                                              LobbyFixture::Template(3, 20, 30), LobbyFixture::Template(4, 20, 50) }),
            { 30, 50, 100 } },
        TargetCase { "EmptyArray", json::array(), {} },
        TargetCase { "Null", nullptr, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// The key must be there even though its value may be null: erasing "templates" throws, while the
// null case above parses to an empty saloon.
TEST(LobbyRecordsTest, ASaloonWithoutTemplatesOrWithAWrongTypeFailsToParse)
{
    json missing = LobbyFixture::Saloon(1, "A", 0, json::array());
    missing.erase("templates");
    EXPECT_ANY_THROW(SaloonData::FromJson(missing));
    json notObject = LobbyFixture::Saloon(1, "A", 0, json::array({ 5 }));
    EXPECT_ANY_THROW(SaloonData::FromJson(notObject));
    // Null is refused for a number but accepted for the name, which becomes an empty string, as
    // the last check shows.
    json nullEntry = LobbyFixture::Saloon(1, "A", 0, json::array());
    nullEntry["min_entry"] = nullptr;
    EXPECT_ANY_THROW(SaloonData::FromJson(nullEntry));
    json namedNull = LobbyFixture::Saloon(1, "A", 0, json::array());
    namedNull["name"] = nullptr;
    EXPECT_EQ(SaloonData::FromJson(namedNull)->Name, "");
}

// Chip amounts are exact 64-bit integers, well past the 24 bits a single-precision read keeps.
TEST(LobbyRecordsTest, ChipAmountsAreReadExactly)
{
    json object = LobbyFixture::Saloon(1, "A", 123456789, json::array({ LobbyFixture::Template(1, 5000000001, 100) }));
    // 2^24 + 1, the first whole number a single-precision float cannot hold; it would come back as
    // 16777216.
    object["table_min"] = 16777217;
    // Past 2^53, so even a double would lose the final 1, yet still within a signed 64-bit
    // integer.
    object["table_max"] = 9000000000000000001;
    auto saloon = SaloonData::FromJson(object);
    EXPECT_EQ(saloon->MinEntry, 123456789);
    EXPECT_EQ(saloon->TableMin, 16777217);
    EXPECT_EQ(saloon->TableMax, 9000000000000000001);
    EXPECT_EQ(saloon->GameTemplates().front()->Cost, 5000000001);
}

// The link to a saloon comes from parsing the saloon, not the template, so here it stays null.
// ToString groups thousands and adds two decimals although the cost is a whole number.
TEST(LobbyRecordsTest, ATemplateReadAloneHasNoSaloonAndDescribesItself)
{
    auto gameTemplate = GameTemplateData::FromJson(LobbyFixture::Template(12, 1234567, 50, 3, true));
    EXPECT_EQ(gameTemplate->Saloon(), nullptr);
    EXPECT_EQ(gameTemplate->ToString(), "Id = 12 Cost = 1,234,567.00");
    EXPECT_TRUE(gameTemplate->HasJokers);
    EXPECT_EQ(gameTemplate->Tier, 3);
}

// ---------------------------------------------------------------- catalogue

class LobbyModelTest : public LobbyFixture {};

TEST_F(LobbyModelTest, TheCatalogueKeepsServerOrderLinksNeighboursAndSortsEveryTemplateByCost)
{
    int updates = 0;
    // The counter is declared before the subscription, so it is destroyed after it and the
    // captured reference stays good for as long as the handler is subscribed.
    auto subscription = LobbyManager::OnSaloonsUpdated.Subscribe([&] { ++updates; });
    LoadCatalogue();
    ASSERT_EQ(lobby->Saloons().size(), 4u);
    const auto& s = lobby->Saloons();
    EXPECT_EQ(s[0]->PrevSaloon(), nullptr);
    EXPECT_EQ(s[0]->NextSaloon(), s[1]);
    EXPECT_EQ(s[1]->PrevSaloon(), s[0]);
    EXPECT_EQ(s[3]->NextSaloon(), nullptr);
    // The extremes span all the saloons: 100 is template 11 in the first and 3,000,000,000 is
    // template 41 in the last.
    EXPECT_EQ(lobby->MinTableCost, 100);
    EXPECT_EQ(lobby->MaxTableCost, 3000000000);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(Console().ContainsText("Saloons = Rookie, Riverside, Velvet, High Rollers"));
}

// An empty array is a real catalogue: it replaces the lists and is announced. With no template to
// take a cost from, the earlier minimum of 100 stays.
TEST_F(LobbyModelTest, AnEmptyCatalogueEmptiesTheListsKeepsTheCostsAndStillAnnouncesIt)
{
    LoadCatalogue();
    int updates = 0;
    auto subscription = LobbyManager::OnSaloonsUpdated.Subscribe([&] { ++updates; });
    const json empty = json::array();
    lobby->UpdateSaloons(&empty);
    EXPECT_TRUE(lobby->Saloons().empty());
    EXPECT_EQ(lobby->MinTableCost, 100);
    EXPECT_EQ(lobby->FindTemplateWithMinimumBet(1000000), nullptr);
    EXPECT_EQ(updates, 1);
    // A null pointer means no catalogue was given, so nothing is announced and the count stays at
    // 1.
    lobby->UpdateSaloons(nullptr);
    EXPECT_EQ(updates, 1);
}

// Records are added one by one, so the two before the broken third remain and the fourth is not
// reached. The exception is caught and logged inside UpdateSaloons, and the announcement is
// skipped, so listeners hear nothing of the shortened list.
TEST_F(LobbyModelTest, ASaloonThatFailsToParseKeepsTheOnesBeforeItAndAnnouncesNothing)
{
    json catalogue = Catalogue();
    catalogue[2].erase("templates");
    int updates = 0;
    auto subscription = LobbyManager::OnSaloonsUpdated.Subscribe([&] { ++updates; });
    lobby->UpdateSaloons(&catalogue);
    EXPECT_EQ(lobby->Saloons().size(), 2u);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Exception at UpdateSaloons"));
}

struct OptimumCase {
    const char* name;
    int64_t chips;
    int32_t saloonId;
};

// LobbyFixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class OptimumSaloonTest : public LobbyFixture, public testing::WithParamInterface<OptimumCase> {};

TEST_P(OptimumSaloonTest, TheBalanceFitsTheDearestSaloonWhoseMinimumEntryItExceeds)
{
    LoadCatalogue();
    auto saloon = lobby->FindOptimumSaloon(GetParam().chips);
    ASSERT_NE(saloon, nullptr);
    EXPECT_EQ(saloon->Id, GetParam().saloonId);
}

// The comparison is strict: 5000 exceeds 0 and 1000 but not 5000, giving saloon 2, while 5001
// gives 3. Balances of 0 and -5 exceed no minimum, not even Rookie's 0, and fall back to the first
// saloon.
INSTANTIATE_TEST_SUITE_P(Lobby, OptimumSaloonTest,
    testing::Values(OptimumCase { "EqualToAMinimumDoesNotFitIt", 5000, 2 }, OptimumCase { "JustAbove", 5001, 3 },
        OptimumCase { "Rich", 10000000, 4 }, OptimumCase { "BelowEvery", 0, 1 }, OptimumCase { "Negative", -5, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyModelTest, LookupsByIdAndCost)
{
    // Before a catalogue is loaded the saloon lookup answers null with a warning, and the lookup
    // by cost answers -1.
    EXPECT_EQ(lobby->FindOptimumSaloon(5000), nullptr);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "FindOptimumSaloon"));
    EXPECT_EQ(lobby->FindSaloonIdFromCost(100), -1);
    LoadCatalogue();
    EXPECT_EQ(lobby->GetSaloonById(3)->Name, "Velvet");
    EXPECT_EQ(lobby->GetSaloonById(9), nullptr);
    EXPECT_EQ(lobby->FindSaloonIdFromCost(2500), 2);
    EXPECT_EQ(lobby->FindSaloonIdFromCost(3000000000), 4);
    // The cost must match a template exactly; 2501 is not rounded to the 2500 that Riverside
    // lists.
    EXPECT_EQ(lobby->FindSaloonIdFromCost(2501), -1);
    // Template 11 is loaded, but no saloon is current yet, so there is nothing to search. Once
    // saloon 1 is current, 12 is found and 21, which belongs to saloon 2, is not.
    EXPECT_EQ(lobby->FindGameTemplateInCurrentSaloon(11), nullptr);
    lobby->RestoredInSaloon(1);
    EXPECT_EQ(lobby->FindGameTemplateInCurrentSaloon(12)->Cost, 250);
    EXPECT_EQ(lobby->FindGameTemplateInCurrentSaloon(21), nullptr);
}

// Both saloons list 700, and the one first in server order wins.
TEST_F(LobbyModelTest, ACostListedByTwoSaloonsNamesTheEarlierOne)
{
    json catalogue = json::array({ Saloon(5, "A", 0, json::array({ Template(1, 700, 50) })),
        Saloon(6, "B", 0, json::array({ Template(2, 700, 50) })) });
    lobby->UpdateSaloons(&catalogue);
    EXPECT_EQ(lobby->FindSaloonIdFromCost(700), 5);
}

struct SuggestCase {
    int64_t chips;
    int64_t cost;
};

class TemplateForChipsTest : public LobbyFixture, public testing::WithParamInterface<SuggestCase> {};

TEST_P(TemplateForChipsTest, ATenthOfTheBalanceBuysTheDearestTemplateItCovers)
{
    json catalogue = json::array({ Saloon(1, "A", 0,
        json::array({ Template(1, 100, 50), Template(2, 1000, 50), Template(3, 2500, 50), Template(4, 5000, 50) })) });
    lobby->UpdateSaloons(&catalogue);
    auto gameTemplate = lobby->FindTemplateForUsersChips(GetParam().chips);
    ASSERT_NE(gameTemplate, nullptr);
    EXPECT_EQ(gameTemplate->Cost, GetParam().cost);
}

// A tenth of 25000 is 2500, which buys the 2500 template, so here an equal amount is enough. A
// tenth of 50 is 5, which covers nothing, and the cheapest at 100 is given. A tenth of 1000000
// covers the whole list, so the dearest at 5000 is chosen.
INSTANTIATE_TEST_SUITE_P(Lobby, TemplateForChipsTest,
    testing::Values(SuggestCase { 25000, 2500 }, SuggestCase { 50, 100 }, SuggestCase { 1000000, 5000 }));

// No catalogue is loaded, so there is not even a cheapest template to fall back on; the result is
// null and callers must check for it.
TEST_F(LobbyModelTest, TemplateForChipsWithoutTemplatesIsNoneAndLogged)
{
    EXPECT_EQ(lobby->FindTemplateForUsersChips(25000), nullptr);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "FindTemplateForUsersChips"));
}

// A later authorize replaces the catalogue: the saloon the player is in moves to its new
// record, and a record someone still holds stays readable.
TEST_F(LobbyModelTest, ANewCatalogueLeavesNothingPointingIntoTheOldOne)
{
    LoadCatalogue();
    lobby->RestoredInSaloon(2);
    // A copy, so it goes on naming the old record after the model moves CurrentSaloon to the new
    // one.
    auto held = lobby->CurrentSaloon;
    auto heldTemplate = held->GameTemplates().front();
    json renamed = Catalogue();
    renamed[1]["name"] = "Riverside Renewed";
    lobby->UpdateSaloons(&renamed);
    EXPECT_EQ(lobby->CurrentSaloon->Name, "Riverside Renewed");
    // Compares the records themselves: the current saloon must be the one the new catalogue holds,
    // matched by id 2 because the name has changed.
    EXPECT_EQ(lobby->CurrentSaloon, lobby->GetSaloonById(2));
    EXPECT_EQ(held->Name, "Riverside");
    EXPECT_EQ(heldTemplate->Cost, 1000);
    EXPECT_EQ(heldTemplate->Saloon(), held);
}

TEST_F(LobbyModelTest, JoinAndRestoreMoveTheCurrentSaloonAndOnlyAJoinAnnouncesIt)
{
    LoadCatalogue();
    int joined = 0;
    auto subscription = LobbyManager::OnJoinedSaloon.Subscribe([&] { ++joined; });
    // Both this and RestoredInSaloon set the current saloon without raising OnJoinedSaloon, which
    // is why joined is still 0 below.
    lobby->PrepareTutorial();
    EXPECT_EQ(lobby->CurrentSaloon->Id, LobbyManager::SaloonIdTutorial);
    // No saloon has id 99; the current one is then saloon 1 and not null.
    lobby->RestoredInSaloon(99);
    EXPECT_EQ(lobby->CurrentSaloon->Id, 1);
    EXPECT_EQ(joined, 0);
    Receive(R"({"_c":"lo_2","result":0,"saloon_id":3})");
    EXPECT_EQ(lobby->CurrentSaloon->Id, 3);
    // A successful reply naming an unknown saloon is ignored: the player stays in 3 and nothing is
    // announced, so joined remains 1.
    Receive(R"({"_c":"lo_2","result":0,"saloon_id":42})");
    EXPECT_EQ(lobby->CurrentSaloon->Id, 3);
    EXPECT_EQ(joined, 1);
}

TEST_F(LobbyModelTest, RejoinSendsTheLastJoinedTemplateAndNothingBeforeAnyJoin)
{
    lobby->RejoinLastMatchMaking();
    EXPECT_EQ(SentCount("lo_11"), 0u);
    // The reply carries the template itself, so no catalogue has to be loaded, and the remembered
    // template has no saloon.
    Receive(json { { "_c", "lo_11" }, { "result", 0 }, { "template", Template(22, 2500, 100) } });
    ASSERT_NE(lobby->LastJoinedTemplate(), nullptr);
    EXPECT_EQ(lobby->LastJoinedTemplate()->Saloon(), nullptr);
    lobby->RejoinLastMatchMaking();
    const auto sent = Sent();
    // Sent covers requests of every code, so a size of 1 also shows that neither the first rejoin
    // nor the reply sent anything.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::parse(R"({"_c":"lo_11","gt_id":22})"));
}

// ---------------------------------------------------------------- first-launch popups

struct QueueCase {
    const char* name;
    bool dailyBonus;
    bool leagueWelcome;
    bool leagueResult;
    // The popups expected, in the order they should open.
    std::vector<ViewKey> order;
};

std::ostream& operator<<(std::ostream& out, const QueueCase& c) { return out << c.name; }

class FirstLaunchQueueTest : public LobbyFixture, public testing::WithParamInterface<QueueCase> {};

TEST_P(FirstLaunchQueueTest, PopupsOpenOneAfterAnotherEachWhenThePreviousCloses)
{
    const auto& c = GetParam();
    // The daily bonus is read from the user's progress, not from the scripted neighbours, so it is
    // switched on here separately.
    if (c.dailyBonus)
        UserManager::Instance()->DailyBonusProgress = json::parse(R"({"progress":{"is_reward_ready":true}})");
    lobbyNeighbours->leagueWelcome = c.leagueWelcome;
    lobbyNeighbours->leagueResult = c.leagueResult;
    lobby->InitFirstLaunchQueue();
    Step();
    // After one step the delay has not run out, so no expected popup may be open yet.
    for (ViewKey key : c.order)
        EXPECT_FALSE(IsOpen(key));
    engine::ManualClock().Advance(LobbyManager::FirstLaunchQueueDelay);
    // Exactly one popup is open at a time; closing it opens the next.
    std::vector<ViewKey> opened;
    // Makes one pass more than there are expected popups. For three, passes 0 to 2 each record and
    // close one and pass 3 should find none; an unexpected fourth would be recorded and fail the
    // comparison below. There is no Step between passes, so hiding a popup must open the next at
    // once.
    for (size_t i = 0; i <= c.order.size(); ++i) {
        std::vector<ViewKey> open;
        for (ViewKey key : { ViewKey::DailyBonus, ViewKey::WelcomeToLeagues, ViewKey::LeagueResult })
            if (IsOpen(key))
                open.push_back(key);
        ASSERT_LE(open.size(), 1u);
        if (open.empty())
            break;
        opened.push_back(open.front());
        rig.navigator->Hide(open.front());
    }
    EXPECT_EQ(opened, c.order);
    // Building the queue takes the welcome, which clears the flag, so it cannot be shown a second
    // time.
    EXPECT_FALSE(lobbyNeighbours->leagueWelcome);
}

INSTANTIATE_TEST_SUITE_P(Lobby, FirstLaunchQueueTest,
    testing::Values(QueueCase { "All", true, true, true, { ViewKey::DailyBonus, ViewKey::WelcomeToLeagues, ViewKey::LeagueResult } },
        QueueCase { "LeagueOnly", false, true, false, { ViewKey::WelcomeToLeagues } },
        QueueCase { "ResultWithBonus", true, false, true, { ViewKey::DailyBonus, ViewKey::LeagueResult } },
        QueueCase { "None", false, false, false, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyModelTest, TheQueueIsBuiltOncePerRun)
{
    UserManager::Instance()->DailyBonusProgress = json::parse(R"({"progress":{"is_reward_ready":true}})");
    lobby->InitFirstLaunchQueue();
    engine::ManualClock().Advance(0.6);
    ASSERT_TRUE(IsOpen(ViewKey::DailyBonus));
    rig.navigator->Hide(ViewKey::DailyBonus);
    // The bonus progress still says a reward is ready, so only the model's memory of having built
    // the queue keeps the popup from coming back.
    lobby->InitFirstLaunchQueue();
    engine::ManualClock().Advance(0.6);
    EXPECT_FALSE(IsOpen(ViewKey::DailyBonus));
    EXPECT_TRUE(lobby->IsFirstLaunchQueueInitialized());
    EXPECT_TRUE(lobby->FirstLaunchQueue()->empty());
}

}
}
