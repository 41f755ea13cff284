/*
 * Shows the league screens and the lobby's league tile with real views, and checks their texts,
 * badges, buttons and tabs against known league data. The builders at the top make six divisions
 * and a leaderboard of ten, which Load passes to LeagueManager as a sign-in reply. Views read that
 * shared manager, so a test loads the data first, changes single fields if it needs to, and then
 * opens the view. The clock is fixed in SetUp, which makes the countdown texts exact.
 */
#include "ProgressionScreenFixture.h"

#include "account/UserManager.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueScreens.h"
#include "progression/LeagueWidgets.h"
#include "progression/FriendManager.h"
#include "progression/LobbyLeagueAnswer.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyView.h"
#include "ui/TabGroup.h"
#include "ui/ChipLabel.h"
#include "support/UiInput.h"

namespace qb::test {
namespace {

using json = nlohmann::json;
constexpr int Me = 5150;

// Two tiers share a metal, and the lower one has sub level 2. Tier 3 gives metal (3 - 1) / 2 = 1
// and sub level 2, so Silver II; tier 4 gives Silver I. The tier must lie between 1 and 6, as tier
// 7 would index past the three labels.
json Division(int tier)
{
    const char* labels[] { "Bronze", "Silver", "Gold" };
    const char* badges[] { "league_bronze", "league_silver", "league_gold" };
    const int metal = (tier - 1) / 2;
    json division = { { "id", 100 + tier }, { "tier", tier }, { "label", labels[metal] }, { "sub_level", 2 - (tier - 1) % 2 },
        { "badge_asset", badges[metal] }, { "is_instant_promotable", true }, { "reward_tokens", 2 * tier }, { "capacity", 10 } };
    // The top tier has no promotion block and the bottom tier no demotion block, so screens at
    // either end must manage with one of them.
    if (tier < 6)
        division.update({ { "promote_tier", tier + 1 }, { "promote_chips", 40000 }, { "promote_region", 3 } });
    else
        division["is_max"] = true;
    if (tier > 1)
        division.update({ { "demote_tier", tier - 1 }, { "demote_region", 3 } });
    return division;
}

json Divisions()
{
    json divisions = json::array();
    for (int tier = 1; tier <= 6; ++tier)
        divisions.push_back(Division(tier));
    return divisions;
}

// The player takes the row at myRank and the nine rivals fill the others. The rank must lie
// between 1 and 10, otherwise a tenth rival would read past the nine names. Rivals score from
// 10900 at rank 1 down to 1000 at rank 10; the player's score is not matched to the rank.
json Leaderboard(int myRank, int64_t myScore)
{
    const char* names[] { "Cordelia", "Horatio", "Marigold", "Percival", "Isadora", "Quentin", "Eudora", "Leopold", "Winifred" };
    json list = json::array();
    for (int rank = 1, rival = 0; rank <= 10; ++rank) {
        const bool mine = rank == myRank;
        list.push_back({ { "pl_id", std::to_string(mine ? Me : 9000 + rank) }, { "score", mine ? myScore : 12000 - 1100 * rank },
            { "rank", rank }, { "name", mine ? "Tobias" : names[rival++] }, { "avatar_id", rank % 6 } });
    }
    return list;
}

class LeagueScreensTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        // The default week end in Load is 1 day, 2 hours, 3 minutes and 4 seconds after this
        // moment.
        engine::WallClock::SetLocal({ 2026, 12, 28, 10, 0, 0 });
        auto* user = UserManager::Instance();
        user->ProfileId = Me;
        user->Username = "Tobias";
        leagues = LeagueManager::Instance();
    }
    // Goes through Authorized like a sign-in, so divisions, progress and last week's result arrive
    // together. A second call replaces the progress, which one test uses to move the player to
    // another tier.
    void Load(int tier, int myRank, int64_t myScore, std::optional<json> result = std::nullopt,
        const char* weekEnd = "2026-12-29 12:03:04.0")
    {
        json leaguesJson = { { "divisions", Divisions() },
            { "league_progress", { { "week_ends_at", weekEnd }, { "division", Division(tier) }, { "list", Leaderboard(myRank, myScore) } } } };
        if (result)
            leaguesJson["prev_league_result"] = *result;
        leagues->Authorized(leaguesJson);
    }
    // Registers the view, starts the scene and shows the view under its own key, then lets three
    // seconds pass for opening animations. Tests that need the very first moments of a view do
    // these steps themselves.
    template <typename T>
    T* Open(T* view)
    {
        rig.navigator->AddView(view);
        Start();
        rig.navigator->Show(view->Key());
        Settle(3);
        return view;
    }

    LeagueManager* leagues { nullptr };
};

json Result(int prevTier, int nextTier, int rank, int tokens)
{
    return { { "id", 31 }, { "reward_tokens", tokens }, { "rank", rank }, { "next_tier", nextTier }, { "prev_tier", prevTier },
        { "score", 10450 } };
}

// The tiers decide between promotion, demotion and safety, the tokens decide which button is
// offered, and previousBadge tells whether the old division's badge is shown beside the new one.
struct ResultCase {
    const char* name;
    int prevTier;
    int nextTier;
    int rank;
    int tokens;
    const char* title;
    const char* description;
    bool previousBadge;
};

class LeagueResultTest : public LeagueScreensTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(LeagueResultTest, TheResultTellsThePromotionDemotionOrSafety)
{
    const auto& c = GetParam();
    // The player is loaded into the next tier, because by the time the result is shown the new
    // week has already begun there.
    Load(c.nextTier, 4, 3000, Result(c.prevTier, c.nextTier, c.rank, c.tokens));
    auto* view = Open(BuildLeagueResultView(rig.popups));
    EXPECT_EQ(view->textResultType->GetText(), c.title);
    EXPECT_EQ(view->textDescription->GetText(), c.description);
    // Exactly one of the two buttons is active: claim when there are tokens to collect, continue
    // when there are none.
    EXPECT_EQ(view->buttonClaim->Owner()->ActiveSelf(), c.tokens > 0);
    EXPECT_EQ(view->buttonContinue->Owner()->ActiveSelf(), c.tokens == 0);
    EXPECT_EQ(view->prevLeagueBadge->Owner()->ActiveSelf(), c.previousBadge);
    ASSERT_TRUE(view->leagueBadge->LeagueDivision());
    EXPECT_EQ(view->leagueBadge->LeagueDivision()->Tier, c.nextTier);
    EXPECT_EQ(view->_textKeyReward->GetText(), std::to_string(c.tokens));
    EXPECT_EQ(view->leagueResultItem->_textName->GetText(), "Tobias");
    // The badge fades in, so its alpha is checked after this further wait, and the screenshot then
    // shows the finished screen.
    Settle(2.5);
    EXPECT_FLOAT_EQ(view->leagueBadge->Owner()->GetComponent<engine::CanvasGroup>()->Alpha(), 1);
    Shoot(std::string("league-result-") + c.name);

    // Whichever button is offered must close the screen, otherwise a result without a reward could
    // not be left.
    TapAt(ScreenCenterOf((c.tokens > 0 ? view->buttonClaim : view->buttonContinue)->Owner()));
    Settle(1.5);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LeagueResult));
}

// Promotion to tier 4 names Silver I, from the builder's arithmetic. The top 3 in the other two
// texts matches the promotion region of 3, and their ranks 9 and 5 are those of last week's
// result.
INSTANTIATE_TEST_SUITE_P(Cases, LeagueResultTest,
    testing::Values(ResultCase { "Promoted", 3, 4, 2, 6, "YOU PROMOTED!",
                        "Congratulations! You promoted to Silver I. Claim your prize and keep playing to advance in this new Super League week.",
                        true },
        ResultCase { "Demoted", 4, 3, 9, 0, "YOU DEMOTED!",
            "You finished in the demotion zone with a rank of 9 last week. To promote, aim to finish in the top 3 of your leaderboard this "
            "time.",
            true },
        ResultCase { "Safe", 4, 4, 5, 0, "YOU ARE SAFE!",
            "You ended the competition in the safe zone with a rank of 5 last week. You remained in the same league. Aim for top 3 to "
            "promote this week.",
            false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeagueScreensTest, AResultWithoutItsNextDivisionStillOffersItsButton)
{
    // Tier 9 is not among the six divisions. The title still comes from comparing 2 with 9 and the
    // button from the 5 tokens, so only the badge falls back to its unknown picture and a question
    // mark.
    Load(2, 4, 3000, Result(2, 9, 1, 5));
    auto* view = Open(BuildLeagueResultView(rig.popups));
    EXPECT_EQ(view->textResultType->GetText(), "YOU PROMOTED!");
    EXPECT_FALSE(view->leagueBadge->LeagueDivision());
    EXPECT_EQ(view->leagueBadge->BadgePath(), "Sprites/Leagues/league_badge_unknown");
    EXPECT_EQ(view->leagueBadge->_text->GetText(), "?");
    EXPECT_TRUE(view->buttonClaim->Owner()->ActiveSelf());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "No league division of tier 9"));
}

TEST_F(LeagueScreensTest, TheSummaryShowsTheDivisionTheRewardAndTheWeeksCountdown)
{
    Load(4, 4, 7500);
    auto* view = BuildLeagueSummaryView(rig.popups);
    rig.navigator->AddView(view);
    Start();
    rig.navigator->Show(ViewKey::LeagueSummary);
    // Open() is avoided here, since its three seconds would already have moved the countdown.
    Step(2);
    EXPECT_EQ(view->textCurrentDivision->GetText(), "Silver I");
    // The builder gives two tokens per tier, so tier 4 shows 8.
    EXPECT_EQ(view->textRewardTokens->GetText(), "8");
    auto* timer = view->leagueCountdownTimer;
    const auto shown = [timer] {
        return timer->days->_textValue->GetText() + " " + timer->hours->_textValue->GetText() + " "
            + timer->minutes->_textValue->GetText() + " " + timer->seconds->_textValue->GetText();
    };
    EXPECT_EQ(shown(), "01 02 03 04");
    EXPECT_EQ(timer->days->_textUnit->GetText(), "DAYS");
    // After 5.5 seconds five whole seconds are gone, and 03:04 becomes 02:59. This also checks the
    // carry from seconds to minutes.
    Settle(5.5);
    EXPECT_EQ(shown(), "01 02 02 59");
    Shoot("league-summary");
    TapAt(ScreenCenterOf(view->buttonClose->Owner()));
    Step(2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LeagueSummary));
}

TEST_F(LeagueScreensTest, ACountdownToAWeekEndPassedNeverTicks)
{
    // The week ended eight days before the fixed clock, so the timer must show dashes and not
    // count below zero.
    Load(4, 4, 7500, std::nullopt, "2026-12-20 10:00:00.0");
    auto* view = Open(BuildLeagueSummaryView(rig.popups));
    EXPECT_FALSE(view->leagueCountdownTimer->IsTicking());
    EXPECT_EQ(view->leagueCountdownTimer->seconds->_textValue->GetText(), "--");
    // A missing week end yields the default DateTime, which must be treated like a date in the
    // past.
    leagues->WeekEndsAt = std::nullopt;
    view->leagueCountdownTimer->SetEndsAt(leagues->WeekEndsAtDate());
    Step(2);
    EXPECT_FALSE(view->leagueCountdownTimer->IsTicking());
}

TEST_F(LeagueScreensTest, TheTablePanelCountsTheChipsLeftToPromoteAndTheTopDivisionWarnsOfDemotion)
{
    Load(3, 2, 41500);
    auto* view = Open(BuildLeagueLeaderboardView(rig.popups));
    EXPECT_EQ(view->textCurrentDivision->GetText(), "Silver II");
    // The figure is the division's 40000 promotion chips minus the score of 41500, which gives
    // -1,500.
    EXPECT_EQ(view->textInstantPromoteChips->GetText(), "-1,500 Chips left to PROMOTE!");
    auto* caption = view->Owner()->GetComponentInChildren<LeagueLeaderboardProgressBar>();
    ASSERT_NE(caption, nullptr);
    // From tier 3 the promotion leads to tier 4, which is Silver I.
    EXPECT_EQ(caption->textPromoteRegion->GetText(), "Top 3 players promote to Silver I");
    auto* rows = view->Owner()->GetComponentInChildren<LeagueDivisionRankingScrollerController>();
    ASSERT_EQ(rows->Shown().size(), 10u);
    Shoot("league-leaderboard");

    // The same view is hidden, given new data and shown again, so the caption must be refreshed on
    // showing. Tier 6 has no promotion block, and the text turns to demotion into tier 5, Gold II.
    rig.navigator->Hide(ViewKey::LeagueLeaderboard);
    Step(2);
    Load(6, 9, 1200);
    rig.navigator->Show(ViewKey::LeagueLeaderboard);
    Settle(1);
    EXPECT_EQ(caption->textPromoteRegion->GetText(), "Bottom 3 players demote to Gold II");
}

TEST_F(LeagueScreensTest, RowsTakeTheirZoneFromThePlayersDivision)
{
    Load(3, 5, 5000);
    auto* cell = LeagueItemCellView::Create(rig.popups, 600, 60);
    const std::pair<int, LeagueZone> ranks[] { { 1, LeagueZone::Green }, { 3, LeagueZone::Green }, { 4, LeagueZone::Yellow },
        { 7, LeagueZone::Yellow }, { 8, LeagueZone::Red } };
    // One cell takes all the rows in turn, so SetData must replace the zone of the row before.
    // With ten places and regions of 3, the borders lie after ranks 3 and 7.
    for (const auto& [rank, zone] : ranks) {
        cell->SetData(LeagueRankingData(rank, "Row", 100));
        EXPECT_EQ(cell->leagueZoneItem->Zone(), zone) << rank;
        EXPECT_EQ(cell->leagueZoneItem->_zoneRed->ActiveSelf(), zone == LeagueZone::Red);
    }
    // Rank 9 would be red in the loaded division. With no division to ask, the cell falls back to
    // yellow and logs an error.
    leagues->Division.reset();
    cell->SetData(LeagueRankingData(9, "Row", 100));
    EXPECT_EQ(cell->leagueZoneItem->Zone(), LeagueZone::Yellow);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "No league division"));
}

TEST_F(LeagueScreensTest, TheWelcomeIsDismissedOnce)
{
    Load(1, 10, 0);
    // Set by hand because the progress from Load has no welcomed_at.
    leagues->ShowWelcome = true;
    auto* view = Open(BuildWelcomeToLeaguesView(rig.popups));
    Shoot("league-welcome");
    TapAt(ScreenCenterOf(view->buttonPlay->Owner()));
    Step(2);
    EXPECT_FALSE(leagues->ShowWelcome);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::WelcomeToLeagues));
}

// Buddies of the player among the rivals 9000 + rank of the leaderboard.
json Buddies(std::initializer_list<int> ranks)
{
    json offline = json::array();
    // The ids match the rivals of Leaderboard by rank. The player's own rank must not be passed,
    // since that row carries the player's id and the buddy would match nobody.
    for (int rank : ranks)
        offline.push_back({ { "pl_id", 9000 + rank }, { "name", "Buddy" }, { "avatar_id", 1 }, { "chips", 1000 },
            { "last_online_at", "2026-12-27 12:00:00.0" }, { "ig", 0 } });
    return { { "online", json::array() }, { "offline", offline } };
}

TEST_F(LeagueScreensTest, TheSummarysTabsShowTheBuddiesInTheDivisionAndEveryDivision)
{
    Load(4, 4, 7500);
    FriendManager::Instance()->Authorized(Buddies({ 2, 6 }), json::array());
    auto* view = Open(BuildLeagueSummaryView(rig.popups));
    // The tabs' contents are inactive until chosen, so the search has to include inactive objects.
    auto* buddies = view->Owner()->GetComponentInChildren<LeagueFriendsRankingScrollerController>(true);
    auto* divisions = view->Owner()->GetComponentInChildren<LeagueDivisionScrollerController>(true);
    ASSERT_TRUE(buddies && divisions);
    EXPECT_FALSE(buddies->Owner()->ActiveInHierarchy());

    ASSERT_TRUE(Tap("Tab Buddies"));
    Settle(0.5);
    ASSERT_TRUE(buddies->Owner()->ActiveInHierarchy());
    // The player at rank 4 is listed between the buddies at 2 and 6, and the rows keep their ranks
    // from the division instead of being numbered 1 to 3.
    std::vector<int> ranks;
    for (const auto& row : buddies->Shown())
        ranks.push_back(row.Rank);
    EXPECT_EQ(ranks, (std::vector<int> { 2, 4, 6 })) << "the buddies and the player, at their division ranks";
    EXPECT_FALSE(buddies->textNoFriends->ActiveSelf());
    Shoot("league-summary-buddies");

    ASSERT_TRUE(Tap("Tab Divisions"));
    Settle(0.5);
    ASSERT_TRUE(divisions->Owner()->ActiveInHierarchy());
    ASSERT_EQ(divisions->Shown().size(), 6u);
    const auto cells = divisions->Owner()->GetComponentsInChildren<LeagueDivisionItemCellView>();
    // The list holds six divisions, but the test asks for just one built cell and reads the first,
    // tier 1: Bronze II with 2 keys as its reward.
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0]->textLabel->GetText(), "Bronze II");
    EXPECT_EQ(cells[0]->currencyLabel->textValue->GetText(), "2");
    EXPECT_EQ(cells[0]->leagueBadge->BadgePath(), "Sprites/Leagues/league_bronze");
    EXPECT_EQ(cells[0]->currencyLabel->rewardCurrency, CurrencyType::Key);
    Shoot("league-summary-divisions");
}

TEST_F(LeagueScreensTest, WithoutABuddyInTheDivisionTheBuddiesTabSaysSo)
{
    Load(4, 4, 7500);
    FriendManager::Instance()->Authorized(Buddies({}), json::array());
    auto* view = Open(BuildLeagueSummaryView(rig.popups));
    ASSERT_TRUE(Tap("Tab Buddies"));
    Settle(0.5);
    auto* buddies = view->Owner()->GetComponentInChildren<LeagueFriendsRankingScrollerController>();
    ASSERT_NE(buddies, nullptr);
    // The player's own row stays even without buddies, so the notice has to depend on the buddies
    // and not on an empty list.
    ASSERT_EQ(buddies->Shown().size(), 1u);
    EXPECT_TRUE(buddies->Shown()[0].IsMe());
    EXPECT_TRUE(buddies->textNoFriends->ActiveInHierarchy());
    Shoot("league-summary-no-buddies");
}

struct LeagueButtonCase {
    const char* name;
    bool notAttempted;
    bool division;
    ViewKey opens;
};

class LobbyLeagueButtonTest : public LeagueScreensTest, public testing::WithParamInterface<LeagueButtonCase> {};

// The lobby's league tile shows the player's division and opens the summary once the
// player has played in the week, the welcome before that or without a division.
TEST_P(LobbyLeagueButtonTest, TheLeagueTileOpensTheSummaryOrTheWelcome)
{
    const auto& c = GetParam();
    LobbyLeagueSeam.Install(std::make_shared<LobbyLeagueAnswer>());
    Load(4, 4, 7500);
    // Both overrides follow Load, which would otherwise fill in the division again.
    leagues->NotAttempted = c.notAttempted;
    if (!c.division)
        leagues->Division.reset();
    // Both targets are registered, so the test can also check that the other one stayed closed.
    StandIn(ViewKey::LeagueSummary);
    StandIn(ViewKey::WelcomeToLeagues);
    auto* lobby = BuildLobbyView(rig.pages);
    rig.navigator->AddView(lobby);
    Start();
    rig.navigator->Show(ViewKey::Lobby);
    Step(2);
    auto* badge = FindObject("League")->GetComponentInChildren<LeagueBadge>();
    ASSERT_NE(badge, nullptr);
    // Without a division the badge must still exist on the tile, just with nothing assigned to it.
    EXPECT_EQ(badge->LeagueDivision().has_value(), c.division);
    if (c.opens == ViewKey::LeagueSummary)
        Shoot("lobby-league-tile");
    ASSERT_TRUE(Tap("League"));
    Step(2);
    EXPECT_EQ(rig.navigator->IsOpen(ViewKey::LeagueSummary), c.opens == ViewKey::LeagueSummary);
    EXPECT_EQ(rig.navigator->IsOpen(ViewKey::WelcomeToLeagues), c.opens == ViewKey::WelcomeToLeagues);
}

// In the last case the week counts as played, so the missing division alone is what leads to the
// welcome.
INSTANTIATE_TEST_SUITE_P(Cases, LobbyLeagueButtonTest,
    testing::Values(LeagueButtonCase { "Played", false, true, ViewKey::LeagueSummary },
        LeagueButtonCase { "NotYetPlayed", true, true, ViewKey::WelcomeToLeagues },
        LeagueButtonCase { "NoDivision", false, false, ViewKey::WelcomeToLeagues }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeagueScreensTest, TheLobbysLeagueBadgeFollowsTheProgress)
{
    LobbyLeagueSeam.Install(std::make_shared<LobbyLeagueAnswer>());
    Load(3, 4, 7500);
    auto* lobby = BuildLobbyView(rig.pages);
    rig.navigator->AddView(lobby);
    Start();
    rig.navigator->Show(ViewKey::Lobby);
    Step(2);
    auto* badge = FindObject("League")->GetComponentInChildren<LeagueBadge>();
    ASSERT_TRUE(badge && badge->LeagueDivision());
    EXPECT_EQ(badge->LeagueDivision()->Tier, 3);
    // The lobby stays open and nothing is stepped before the checks, so the badge must change
    // within this call. The progress has no list, which shows that a division alone is enough to
    // move it from tier 3 to 5.
    leagues->SetLeagueProgress({ { "week_ends_at", "2026-12-29 12:03:04.0" }, { "division", Division(5) } });
    EXPECT_EQ(badge->LeagueDivision()->Tier, 5);
    EXPECT_EQ(badge->BadgePath(), "Sprites/Leagues/league_gold");
}

}
}
