// The lobby's feature buttons as the player sees them on the real lobby page: the daily
// bonus's "READY" or countdown, the VIP tier in Roman figures, the count badges of the
// friends online, the watch-and-win steps, the unread mail and the keys, the quests' badge
// and glow, and the profile's link warning; each read when the lobby is shown and again on
// its manager's event while the lobby is up.
#include "LobbyFixture.h"

#include "engine/ManualClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyFeatureButtons.h"
#include "lobby/LobbyFeatureStates.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "lobby/LobbyVipBar.h"
#include "support/UiInput.h"
#include "ui/BadgeNotification.h"
#include "ui/CountdownText.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using namespace std::chrono_literals;

// Stands in for the reward managers behind the lobby's tiles. Tests set the fields directly, but
// that alone tells nobody: a tile notices at the next showing or when the matching event is
// raised. The daily bonus and the VIP values have no event here and are announced through
// UserManager's.
struct ScriptedRewardStates final : LobbyRewardStates {
    std::optional<DailyBonusState> DailyBonus() const override { return dailyBonus; }
    std::optional<int32_t> VipTier() const override { return vipTier; }
    std::optional<VipProgress> VipLevelProgress() const override { return vipProgress; }
    int32_t MinTokensForVault() const override { return minTokens; }
    bool IsWatchWinCompleted() const override { return watchWinCompleted; }
    int32_t WatchWinStepsLeft() const override { return stepsLeft; }
    // The subscription goes back to the caller, so the tile decides how long it listens.
    engine::Subscription WhenWatchWinProgressed(std::function<void()> progressed) override
    {
        return watchWinProgressed.Subscribe(std::move(progressed));
    }

    std::optional<DailyBonusState> dailyBonus;
    std::optional<int32_t> vipTier;
    std::optional<VipProgress> vipProgress;
    // The largest value stands for no vault within reach, as no balance can exceed it.
    int32_t minTokens { std::numeric_limits<int32_t>::max() };
    bool watchWinCompleted { true };
    int32_t stepsLeft { 0 };
    engine::Event<> watchWinProgressed;
};

// The friends, inbox and challenges side of the lobby, scripted the same way. The inbox has no
// event here, so its tile can learn of a change just by being shown again.
struct ScriptedSocialStates final : LobbySocialStates {
    int OnlineFriendCount() const override { return onlineFriends; }
    engine::Subscription WhenFriendsUpdated(std::function<void()> updated) override
    {
        return friendsUpdated.Subscribe(std::move(updated));
    }
    int UnreadInboxCount() const override { return unread; }
    // Derived from the count, so the two answers can't contradict each other. The two challenge
    // flags are independent, because a challenge can be seen and still have its reward waiting.
    bool HasUnreadInbox() const override { return unread > 0; }
    bool HasUnseenChallenges() const override { return unseenChallenges; }
    bool HasCompletedChallenges() const override { return completedChallenges; }
    engine::Subscription WhenChallengesMarkedAsSeen(std::function<void()> seen) override
    {
        return challengesSeen.Subscribe(std::move(seen));
    }

    int onlineFriends { 0 };
    int unread { 0 };
    bool unseenChallenges { false };
    bool completedChallenges { false };
    engine::Event<> friendsUpdated;
    engine::Event<> challengesSeen;
};

class LobbyFeatureButtonsTest : public LobbyFixture {
protected:
    void SetUp() override
    {
        LobbyFixture::SetUp();
        // Time stands still unless a test moves now, so the countdown texts don't depend on how
        // long a test runs.
        CountdownText::Now = [this] { return now; };
        // Installed before any test shows the lobby, since the tiles read both when they appear.
        LobbyRewardStatesSeam.Install(rewards);
        LobbySocialStatesSeam.Install(social);
    }
    // Puts the real lobby view in place and keeps a pointer to it. The other screens are added so
    // that a tap on a tile has something to open.
    void AddLobbyPage() override
    {
        view = BuildLobbyView(rig.pages);
        rig.navigator->AddView(view);
        for (ViewKey key : { ViewKey::Challenges, ViewKey::Friends, ViewKey::Vip })
            AddScreen(key, rig.popups);
    }

    // The lobby as the player comes back to it from a table, its table list put away.
    void ShowLobby()
    {
        // Showing a lobby that is already up wouldn't hide it first, so the way leads over the
        // table. That makes the tiles read their states afresh at each call.
        if (IsOpen(ViewKey::Lobby)) {
            rig.navigator->Show(ViewKey::Table);
            Step();
        }
        rig.navigator->Show(ViewKey::Lobby);
        Step(3);
        view->lobbyTableScrollerPopup->Owner()->SetActive(false);
        Step();
    }

    // Finds a tile by its object's name. Both the object and the widget must exist, as the results
    // are dereferenced unchecked.
    template <class Widget>
    static Widget& Tile(std::string_view name)
    {
        return *FindObject(name)->GetComponent<Widget>();
    }
    // A null part counts as not shown. The whole hierarchy is asked, so a badge that is active
    // under a hidden parent isn't shown either.
    static bool Shown(const engine::Component* part) { return part && part->Owner()->ActiveInHierarchy(); }
    static bool Shown(const engine::GameObject* part) { return part && part->ActiveInHierarchy(); }
    static std::string BadgeText(const BadgeNotification* badge) { return badge->textCount->GetText(); }
    std::string DailyBonusText() { return Tile<LobbyDailyBonusButton>("Daily Bonus").countdown->GetComponent<engine::Text>()->GetText(); }

    CountdownText::TimePoint now { CountdownText::Clock::now() };
    std::shared_ptr<ScriptedRewardStates> rewards { std::make_shared<ScriptedRewardStates>() };
    std::shared_ptr<ScriptedSocialStates> social { std::make_shared<ScriptedSocialStates>() };
    LobbyView* view { nullptr };
};

// ---------------------------------------------------------------- daily bonus

struct DailyBonusCase {
    const char* name;
    // A function and not a value, because the fixture's time isn't known yet when the cases are
    // listed. Lambdas without captures convert to it.
    std::optional<LobbyRewardStates::DailyBonusState> (*state)(CountdownText::TimePoint now);
    const char* text;
};

class DailyBonusTileTest : public LobbyFeatureButtonsTest, public testing::WithParamInterface<DailyBonusCase> {};

TEST_P(DailyBonusTileTest, TheStripSaysReadyOrCountsDownToTheNextReward)
{
    rewards->dailyBonus = GetParam().state(now);
    ShowLobby();
    EXPECT_EQ(DailyBonusText(), GetParam().text);
}

using BonusState = LobbyRewardStates::DailyBonusState;
// The strip rounds down and shows at most two units: 2 h 5 min 10 s reads "2h 5m", and 45.5 s
// reads "45s". Without a state it stays empty.
INSTANTIATE_TEST_SUITE_P(DailyBonus, DailyBonusTileTest,
    testing::Values(DailyBonusCase { "NoStreak", [](auto) -> std::optional<BonusState> { return std::nullopt; }, "" },
        DailyBonusCase { "Ready", [](auto) -> std::optional<BonusState> { return BonusState { true, {} }; }, "READY" },
        DailyBonusCase { "HoursAway", [](auto t) -> std::optional<BonusState> { return BonusState { false, t + 2h + 5min + 10s }; },
            "2h 5m" },
        DailyBonusCase { "SecondsAway", [](auto t) -> std::optional<BonusState> { return BonusState { false, t + 45s + 500ms }; }, "45s" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyFeatureButtonsTest, TheDailyBonusFollowsTheStreakWhileTheLobbyIsUp)
{
    rewards->dailyBonus = BonusState { true, now };
    ShowLobby();
    ASSERT_EQ(DailyBonusText(), "READY");
    // Claimed: the reply tells no next time, so the sign-in's spent one is all there is.
    now += 5min;
    // Neither ready nor in the future: the next time now lies five minutes back. The strip must
    // drop "READY" without counting down from a time that has passed.
    rewards->dailyBonus = BonusState { false, now - 5min };
    UserManager::OnDailyBonusProgressUpdated.Raise();
    Step();
    EXPECT_EQ(DailyBonusText(), "") << "not ready any more";
    // The next sign-in dates the next reward.
    rewards->dailyBonus = BonusState { false, now + 3h + 30s };
    UserManager::OnDailyBonusProgressUpdated.Raise();
    Step();
    EXPECT_EQ(DailyBonusText(), "3h ") << "whole hours leave the minutes out";
    ASSERT_TRUE(Tap("Daily Bonus"));
    EXPECT_TRUE(IsOpen(ViewKey::DailyBonus));
}

// ---------------------------------------------------------------- VIP

TEST_F(LobbyFeatureButtonsTest, TheVipTileShowsTheTierInRomanFiguresAndKeepsItWithoutALevel)
{
    // The order matters, because one tile goes through all the steps. Without a level the text is
    // left alone, so it is empty at first but still "VII" after tier 7. Tier 8 has no figure and
    // clears the text.
    const std::pair<std::optional<int32_t>, const char*> cases[] { { std::nullopt, "" }, { 0, "0" }, { 1, "I" }, { 4, "IV" },
        { 7, "VII" }, { std::nullopt, "VII" }, { 8, "" } };
    ShowLobby();
    auto& vip = Tile<LobbyVipButton>("VIP");
    for (const auto& [tier, text] : cases) {
        rewards->vipTier = tier;
        // The text changes within the event itself, so no frame has to pass before it is read.
        UserManager::OnVipLevelUpdated.Raise();
        EXPECT_EQ(vip.textTier->GetText(), text) << (tier ? std::to_string(*tier) : "no level");
    }
}

// Text and fill are given separately because they can differ: the text is a whole percent or
// "MAX", while the bar follows the exact progress.
struct VipBarCase {
    const char* name;
    float progress;
    bool isMax;
    const char* text;
    float fill; // share of the full width
};

class VipBarTest : public LobbyFeatureButtonsTest, public testing::WithParamInterface<VipBarCase> {};

TEST_P(VipBarTest, TheBarFillsToTheProgressInASecondAndWritesTheWholePercent)
{
    const auto& c = GetParam();
    // Set before the lobby is shown, since showing it is what starts the fill.
    rewards->vipProgress = LobbyRewardStates::VipProgress { c.progress, c.isMax };
    ShowLobby();
    auto& bar = *FindObject("VipBar")->GetComponent<LobbyVipBar>();
    EXPECT_EQ(bar.textProgress->GetText(), c.text);
    // The text is there at once, but the bar needs FillSeconds. The extra 0.05 makes sure that the
    // animation has ended before the width is measured.
    engine::ManualClock().Advance(LobbyVipBar::FillSeconds + 0.05);
    EXPECT_NEAR(bar.fill->SizeDelta().x, c.fill * bar._maxFillWidth, 0.01f);
}

// Percentages are cut, not rounded: 0.256 gives "25%" and 0.999 gives "99%", so 100 isn't claimed
// too early. At the top level the text is "MAX" whatever the progress, yet the bar still follows
// it, down to an empty bar at 0.
INSTANTIATE_TEST_SUITE_P(Vip, VipBarTest,
    testing::Values(VipBarCase { "Empty", 0, false, "0%", 0 }, VipBarCase { "AQuarter", 0.256f, false, "25%", 0.256f },
        VipBarCase { "AlmostThere", 0.999f, false, "99%", 0.999f }, VipBarCase { "TopReached", 1, true, "MAX", 1 },
        VipBarCase { "TopNotReached", 0, true, "MAX", 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyFeatureButtonsTest, TheVipBarWaitsForALevelAndFollowsItsChanges)
{
    ShowLobby();
    auto& bar = *FindObject("VipBar")->GetComponent<LobbyVipBar>();
    EXPECT_EQ(bar.textProgress->GetText(), "") << "no level yet";
    EXPECT_EQ(bar.fill->SizeDelta().x, 0);
    rewards->vipProgress = LobbyRewardStates::VipProgress { 0.5f, false };
    UserManager::OnVipLevelUpdated.Raise();
    EXPECT_EQ(bar.textProgress->GetText(), "50%");
    // Less than the full fill time, so the width must lie strictly between nothing and half of the
    // bar.
    engine::ManualClock().Advance(0.3);
    EXPECT_GT(bar.fill->SizeDelta().x, 0);
    EXPECT_LT(bar.fill->SizeDelta().x, 0.5f * bar._maxFillWidth) << "still filling";
}

// ---------------------------------------------------------------- count badges

TEST_F(LobbyFeatureButtonsTest, TheFriendsBadgeCountsTheFriendsOnlineAndHidesAtNone)
{
    // Returning to 0 at the end checks that a badge which has been shown is hidden again.
    // Thousands are grouped, so 1200 reads "1,200".
    const std::pair<int, const char*> cases[] { { 0, "" }, { 3, "3" }, { 1200, "1,200" }, { 0, "" } };
    ShowLobby();
    auto& friends = Tile<LobbyFriendsButton>("Friends");
    for (const auto& [online, text] : cases) {
        social->onlineFriends = online;
        social->friendsUpdated.Raise();
        EXPECT_EQ(Shown(friends.badge.Get()), online > 0) << online;
        if (online > 0) {
            EXPECT_EQ(BadgeText(friends.badge.Get()), text);
        }
    }
}

TEST_F(LobbyFeatureButtonsTest, TheWatchAndWinBadgeCountsTheStepsLeftUntilTheLadderIsDone)
{
    rewards->watchWinCompleted = false;
    rewards->stepsLeft = 4;
    ShowLobby();
    auto& watch = Tile<LobbyRewardedAdButton>("Watch & Win");
    EXPECT_TRUE(Shown(watch.badge.Get()));
    EXPECT_EQ(BadgeText(watch.badge.Get()), "4");
    rewards->stepsLeft = 3;
    rewards->watchWinProgressed.Raise();
    EXPECT_EQ(BadgeText(watch.badge.Get()), "3");
    // Both values are set before the event is raised, because the tile reads them while handling
    // it.
    rewards->watchWinCompleted = true;
    rewards->stepsLeft = 0;
    rewards->watchWinProgressed.Raise();
    EXPECT_FALSE(Shown(watch.badge.Get()));
}

struct KeysCase {
    const char* name;
    int tokens;
    int minTokens;
    bool shown;
};

class RewardCenterTest : public LobbyFeatureButtonsTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(RewardCenterTest, TheKeysAndSparklesShowOnceAVaultIsWithinReach)
{
    UserManager::Instance()->SetRewardTokens(GetParam().tokens);
    rewards->minTokens = GetParam().minTokens;
    ShowLobby();
    auto& rewardsButton = Tile<LobbyRewardCenterButton>("Rewards");
    EXPECT_EQ(Shown(rewardsButton.particles.Get()), GetParam().shown);
    EXPECT_EQ(Shown(rewardsButton.badge.Get()), GetParam().shown);
    // The balance is passed to the badge even while it is hidden, so the count is checked in all
    // the cases.
    EXPECT_EQ(rewardsButton.badge->Count(), GetParam().tokens);
}

// The balance has to exceed the cheapest vault: 10 keys against 10 show nothing, 12 do. With no
// vaults the limit is the largest integer, so 40 keys aren't enough.
INSTANTIATE_TEST_SUITE_P(Keys, RewardCenterTest,
    testing::Values(KeysCase { "NoVaults", 40, std::numeric_limits<int32_t>::max(), false }, KeysCase { "Fewer", 9, 10, false },
        KeysCase { "EqualToTheCheapest", 10, 10, false }, KeysCase { "More", 12, 10, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyFeatureButtonsTest, TheKeysBadgeFollowsTheBalance)
{
    rewards->minTokens = 10;
    ShowLobby();
    auto& rewardsButton = Tile<LobbyRewardCenterButton>("Rewards");
    EXPECT_FALSE(Shown(rewardsButton.badge.Get()));
    // No event is raised by hand here: setting the balance must itself reach the tile while the
    // lobby is up.
    UserManager::Instance()->SetRewardTokens(15);
    EXPECT_TRUE(Shown(rewardsButton.badge.Get()));
    EXPECT_EQ(BadgeText(rewardsButton.badge.Get()), "15");
}

// ---------------------------------------------------------------- inbox, quests, profile

TEST_F(LobbyFeatureButtonsTest, TheInboxCountIsSetOnceAndTheBadgeHidesOnTheVisitAfterReading)
{
    social->unread = 2;
    ShowLobby();
    auto& inbox = Tile<LobbyInboxButton>("Inbox");
    ASSERT_TRUE(Shown(inbox.badge.Get()));
    EXPECT_EQ(BadgeText(inbox.badge.Get()), "2");
    social->unread = 1;
    ShowLobby();
    EXPECT_EQ(BadgeText(inbox.badge.Get()), "2") << "counted at the first start only";
    social->unread = 0;
    EXPECT_TRUE(Shown(inbox.badge.Get())) << "read again only when the lobby is shown";
    ShowLobby();
    EXPECT_FALSE(Shown(inbox.badge.Get()));
}

TEST_F(LobbyFeatureButtonsTest, TheQuestsBadgeMarksUnseenChallengesAndTheGlowAWaitingReward)
{
    social->unseenChallenges = true;
    social->completedChallenges = true;
    ShowLobby();
    auto& quests = Tile<LobbyQuestsButton>("Quests");
    EXPECT_TRUE(Shown(quests.badge.Get()));
    EXPECT_EQ(BadgeText(quests.badge.Get()), "NEW");
    EXPECT_TRUE(Shown(quests.rewardGlow.Get()));
    // The unseenChallenges flag is still true at this point, so the badge must hide because of the
    // event itself and not by reading the state again.
    social->challengesSeen.Raise();
    EXPECT_FALSE(Shown(quests.badge.Get()));
    EXPECT_TRUE(Shown(quests.rewardGlow.Get())) << "seeing the challenges does not claim them";
    social->completedChallenges = false;
    ShowLobby();
    EXPECT_FALSE(Shown(quests.rewardGlow.Get()));
    ASSERT_TRUE(Tap("Quests"));
    EXPECT_TRUE(IsOpen(ViewKey::Challenges));
}

// The warning needs a sign-in event and an unlinked account; showing the lobby isn't enough. A tap
// puts it away, and after linking a further sign-in must not bring it back.
TEST_F(LobbyFeatureButtonsTest, TheLinkWarningShowsAfterASignInWithUnsavedProgressUntilTapped)
{
    ShowLobby();
    auto& profile = Tile<LobbyProfileButton>("Profile");
    EXPECT_FALSE(Shown(profile.linkWarning.Get()));
    UserManager::OnUserAuthorized.Raise();
    ASSERT_TRUE(Shown(profile.linkWarning.Get())) << "a guest's progress is unsaved";
    // The warning is visible within the event, but its text is read after a frame.
    Step();
    EXPECT_EQ(BadgeText(profile.linkWarning.Get()), "!");
    ASSERT_TRUE(Tap("Profile"));
    EXPECT_FALSE(Shown(profile.linkWarning.Get()));
    UserManager::Instance()->HasLinkedFirebase = true;
    UserManager::OnUserAuthorized.Raise();
    EXPECT_FALSE(Shown(profile.linkWarning.Get()));
}

// ---------------------------------------------------------------- listening

TEST_F(LobbyFeatureButtonsTest, AHiddenLobbyStopsListeningAndCatchesUpWhenShownAgain)
{
    ShowLobby();
    // Leaving for the table hides the lobby, which must end its subscriptions. Both events below
    // are raised into the gap.
    rig.navigator->Show(ViewKey::Table);
    Step();
    social->onlineFriends = 5;
    social->friendsUpdated.Raise();
    rewards->vipTier = 2;
    UserManager::OnVipLevelUpdated.Raise();
    auto& friends = Tile<LobbyFriendsButton>("Friends");
    // The badge still has its first count and the tier is still empty, so nothing arrived while
    // the lobby was hidden.
    EXPECT_EQ(friends.badge->Count(), 0);
    EXPECT_EQ(Tile<LobbyVipButton>("VIP").textTier->GetText(), "");
    // No event is raised again, so 5 and "II" can come just from the reading done when the lobby
    // is shown.
    rig.navigator->Show(ViewKey::Lobby);
    Step(3);
    EXPECT_EQ(friends.badge->Count(), 5);
    EXPECT_EQ(Tile<LobbyVipButton>("VIP").textTier->GetText(), "II");
}

}
}
