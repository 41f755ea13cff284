// The lobby's lucky-wheel and piggy-bank tiles as the economy's managers leave them: the
// wheel's ten-table lock with its counter and its popup, the countdown and the claim
// strip; the piggy's badge while it can be broken and its hammer once it is full.
#include "economy/LobbyEconomyAnswer.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "engine/ManualClock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyFeatureButtons.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "support/UiInput.h"
#include "ui/BadgeNotification.h"
#include "ui/CountdownText.h"
#include "ui/PiggyHammerAnimation.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using namespace std::chrono_literals;

// Fixture for both tiles. It installs LobbyEconomyAnswer behind the lobby's seam and pins the
// countdown's clock, so a test sets the managers' state, shows the lobby and reads the tiles. The
// piggy's state has to be in place before ShowLobby, because its tile reads it on the visit; the
// wheel's tile also follows later progress.
class LobbyEconomyTilesTest : public EconomyFixture {
protected:
    void SetUp() override
    {
        EconomyFixture::SetUp();
        // Now is static and the lambda reads this fixture's member, so deadlines can be compared
        // exactly: the time does not move between setting a timer and checking it.
        CountdownText::Now = [this] { return now; };
        // After the engine's reset, before the lobby is first shown.
        LobbyNeighboursSeam.Install(std::make_shared<ScriptedLobbyNeighbours>());
        LobbyEconomySeam.Install(std::make_shared<LobbyEconomyAnswer>());
        wheel = LuckyWheelManager::Instance();
    }
    void TearDown() override
    {
        // Puts the real clock back before the fixture goes away; the static function would
        // otherwise keep a pointer to a destroyed object.
        CountdownText::Now = [] { return CountdownText::Clock::now(); };
        EconomyFixture::TearDown();
    }
    void AddScreens() override
    {
        // The lobby is built and kept by pointer, while the two popups are registered too so that
        // a tap on a tile has a screen to open.
        view = BuildLobbyView(rig.pages);
        rig.navigator->AddView(view);
        for (ViewKey key : { ViewKey::LuckyWheel, ViewKey::PiggyBank })
            AddScreen(key, rig.popups);
    }

    // The lobby as the player comes back to it, its table list put away.
    void ShowLobby()
    {
        rig.navigator->Show(ViewKey::Lobby);
        Step(3);
        view->lobbyTableScrollerPopup->Owner()->SetActive(false);
        Step();
    }
    void SetWheel(int tablesPlayed, int64_t nextFreeSpinInMs)
    {
        // The lock depends on the tables played and the claim on the timer. The tables go first
        // because setting the progress refreshes a tile already on show, which must then find both
        // values.
        UserManager::Instance()->SetTablesPlayed(tablesPlayed);
        LuckyWheelProgress progress;
        progress.NextFreeSpinIn = nextFreeSpinInMs;
        wheel->SetUserLuckyWheelProgress(progress);
    }

    // Looked up by object name on each call and dereferenced unchecked, so the lobby must hold the
    // tile by then.
    LobbyLuckyWheelButton& WheelTile() const { return *FindObject("Lucky Wheel")->GetComponent<LobbyLuckyWheelButton>(); }
    LobbyPiggyBankButton& PiggyTile() const { return *FindObject("Piggy Bank")->GetComponent<LobbyPiggyBankButton>(); }
    // A missing part counts as hidden, and so does an active one under an inactive parent.
    static bool Shown(const engine::Component* part) { return part && part->Owner()->ActiveInHierarchy(); }
    static bool Shown(const engine::GameObject* part) { return part && part->ActiveInHierarchy(); }
    float PopupAlpha() const { return WheelTile().lockedPopup->Alpha(); }
    // Moves the engine's clock, which drives the fades and swings. The countdown's `now` is
    // separate and stays where it is.
    static void Advance(float seconds) { engine::ManualClock().Advance(seconds); }

    CountdownText::TimePoint now { CountdownText::Clock::now() };
    LobbyView* view { nullptr };
    LuckyWheelManager* wheel { nullptr };
};

struct WheelCase {
    const char* name;
    int tablesPlayed;
    int64_t nextFreeSpinInMs;
    const char* counter; // empty: the counter is hidden
    bool claim;
    bool countdown;
};

class WheelTileTest : public LobbyEconomyTilesTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTileTest, TheTileFollowsTheTablesPlayedAndTheFreeSpin)
{
    const auto& c = GetParam();
    SetWheel(c.tablesPlayed, c.nextFreeSpinInMs);
    ShowLobby();
    auto& tile = WheelTile();
    // An empty expected counter means the part must be hidden; its text is then not looked at.
    EXPECT_EQ(Shown(tile.textHandsCounter.Get()), *c.counter != '\0');
    if (*c.counter) {
        EXPECT_EQ(tile.textHandsCounter->GetText(), c.counter);
    }
    EXPECT_EQ(Shown(tile.claimButton.Get()), c.claim);
    // The background is the claim strip's opposite: it stays up behind the counter while the wheel
    // is locked and behind the countdown once it is not.
    EXPECT_EQ(Shown(tile.counterBackground.Get()), !c.claim);
    EXPECT_EQ(Shown(tile.countdown.Get()), c.countdown) << "a waiting spin's strip hides the time";
    if (c.countdown) {
        EXPECT_EQ(tile.countdown->ReadyAt(), now + std::chrono::milliseconds(c.nextFreeSpinInMs));
    }
}

// Ten tables is the inclusive bound. Seven tables with a due spin give no claim, and nine with an
// hour to wait give no countdown, so the lock outranks the timer in both directions.
INSTANTIATE_TEST_SUITE_P(Wheel, WheelTileTest,
    testing::Values(WheelCase { "NoTablesYet", 0, 0, "0 / 10", false, false },
        WheelCase { "SevenTables", 7, 0, "7 / 10", false, false }, WheelCase { "NineTables", 9, 3600000, "9 / 10", false, false },
        WheelCase { "TenTablesSpinWaiting", 10, 0, "", true, false },
        WheelCase { "TenTablesNextSpinInAnHour", 10, 3600000, "", false, true },
        WheelCase { "ManyTables", 25, 90000, "", false, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyEconomyTilesTest, ALockedWheelTellsTheHandsLeftFadingInHoldingAndFadingOut)
{
    SetWheel(7, 0);
    ShowLobby();
    EXPECT_FLOAT_EQ(PopupAlpha(), 0);
    ASSERT_TRUE(Tap("Lucky Wheel"));
    EXPECT_FALSE(IsOpen(ViewKey::LuckyWheel));
    // Three is what is left of the ten tables after seven.
    EXPECT_EQ(WheelTile().textLockedPopup->GetText(), "Play 3 hands to unlock!");
    // At 0.2 s the popup is still fading in; at 0.45 s, after the next advance, it is fully
    // opaque.
    Advance(0.2f);
    EXPECT_GT(PopupAlpha(), 0);
    EXPECT_LT(PopupAlpha(), 1);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(PopupAlpha(), 1);
    Advance(LobbyLuckyWheelButton::PopupHoldSeconds - 0.1f);
    EXPECT_FLOAT_EQ(PopupAlpha(), 1) << "held";
    // The four advances add up to 0.5 s plus the hold and the fade-out, enough for all three
    // phases to have ended.
    Advance(0.15f + LobbyLuckyWheelButton::PopupOutSeconds);
    EXPECT_FLOAT_EQ(PopupAlpha(), 0);

    // Ten tables later the same tap opens the wheel.
    SetWheel(10, 0);
    // Goes by way of the table so that ShowLobby is a real return to the lobby and not a second
    // Show of the screen already up.
    rig.navigator->Show(ViewKey::Table);
    Step();
    ShowLobby();
    ASSERT_TRUE(Tap("Lucky Wheel"));
    EXPECT_TRUE(IsOpen(ViewKey::LuckyWheel));
}

TEST_F(LobbyEconomyTilesTest, TheWheelTileRefreshesWhenTheWheelsProgressArrives)
{
    SetWheel(12, 60000);
    ShowLobby();
    // Twelve tables are past the lock, so only the 60 s timer withholds the claim strip. The lobby
    // is not shown again below, so the change has to come from the progress update itself.
    EXPECT_FALSE(Shown(WheelTile().claimButton.Get()));
    wheel->SetUserLuckyWheelProgress(LuckyWheelProgress {}); // the spin is due
    EXPECT_TRUE(Shown(WheelTile().claimButton.Get()));
}

struct PiggyCase {
    const char* name;
    int64_t deposit;
    bool badge;
    bool hammer;
};

class PiggyTileTest : public LobbyEconomyTilesTest, public testing::WithParamInterface<PiggyCase> {};

TEST_P(PiggyTileTest, TheBadgeShowsWhileBreakableAndTheHammerOnceFull)
{
    // Loaded before the lobby is shown, since the tile does not follow a catalogue that arrives
    // later.
    LoadCatalogue(Catalogue(), Piggy(GetParam().deposit));
    ShowLobby();
    auto& tile = PiggyTile();
    EXPECT_EQ(Shown(tile.badge.Get()), GetParam().badge);
    EXPECT_EQ(Shown(tile.hammer.Get()), GetParam().hammer);
    // The tap opens the piggy in each of the cases, even below the minimum where the tile shows
    // neither mark.
    ASSERT_TRUE(Tap("Piggy Bank"));
    EXPECT_TRUE(IsOpen(ViewKey::PiggyBank));
}

// Both bounds are inclusive: 99999 shows nothing, 100000 brings the badge, 400000 adds the hammer,
// and going past full keeps both.
INSTANTIATE_TEST_SUITE_P(Piggy, PiggyTileTest,
    testing::Values(PiggyCase { "BelowTheMinimum", 99999, false, false }, PiggyCase { "Breakable", 100000, true, false },
        PiggyCase { "Full", 400000, true, true }, PiggyCase { "OverFull", 500000, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyEconomyTilesTest, WithoutAPiggyOfferTheTileShowsNeitherAndTheStateIsReadOnEachVisit)
{
    ShowLobby();
    EXPECT_FALSE(Shown(PiggyTile().badge.Get()));
    EXPECT_FALSE(Shown(PiggyTile().hammer.Get()));
    LoadCatalogue(Catalogue(), Piggy(400000));
    EXPECT_FALSE(Shown(PiggyTile().hammer.Get())) << "read when the lobby is shown";
    rig.navigator->Show(ViewKey::Table);
    Step();
    ShowLobby();
    EXPECT_TRUE(Shown(PiggyTile().hammer.Get()));
    // The badge counts one piggy to break, not the 400000 chips in it.
    EXPECT_EQ(PiggyTile().badge->Count(), 1);
}

TEST_F(LobbyEconomyTilesTest, TheHammerSwingsDownFadesAndComesBackAfterItsPause)
{
    LoadCatalogue(Catalogue(), Piggy(400000));
    ShowLobby();
    auto* hammer = PiggyTile().hammer.Get();
    auto* rect = engine::RectTransform::Of(hammer);
    auto* group = hammer->GetComponent<engine::CanvasGroup>();
    // Ends 0.05 s into the linger: the swing has come to rest at angle zero and the fade has not
    // started.
    Advance(PiggyHammerAnimation::SwingSeconds + 0.05f);
    EXPECT_NEAR(rect->LocalEulerAngles().z, 0, 0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    Advance(PiggyHammerAnimation::LingerSeconds + PiggyHammerAnimation::FadeSeconds);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // The pause is read from the component itself. With the 0.05 s left over from before, the
    // advance ends 0.15 s into the next swing.
    const float restart = hammer->GetComponent<PiggyHammerAnimation>()->_restartDelay;
    Advance(restart + 0.1f);
    EXPECT_GT(group->Alpha(), 0) << "the next swing has begun";
}

}
}
