// The table's shortcut buttons: the challenge notices queued during a hand and told at
// the next round, the piggy bank's report at a game's first hand, the lucky-wheel counter
// and which top-right buttons a player sees by the tables played.
#include "economy/ShopManager.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueWidgets.h"
#include "table/screen/TableLeagueButton.h"
#include "ui/ViewManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "table/model/TableAnswers.h"
#include "table/screen/ChallengeTracker.h"
#include "table/screen/PiggyBankButton.h"
#include "table/screen/SeatFixture.h"
#include "table/screen/TableShortcuts.h"
#include "table/screen/TableTopRightButtons.h"
#include "ui/ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef QB_HAVE_ART
#include "engine/BuildScope.h"
#include "engine/Resources.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#endif

namespace qb::test {
namespace {

// Has no behaviour of its own: once opened it is just an active object under a key, and that is
// all CurrentScreen needs to tell which screen a button asked for.
class StandIn final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// Tests call BuildShortcuts first, because the tooltip helpers read through its result. Data that
// a button reads while it is built, such as a league rank or the safe area, has to be in place
// before that call.
class ShortcutButtonsTest : public SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());
        // The lambda takes the key by value, so the five screens get their own keys. CurrentScreen
        // walks the same list; a screen added only here would be reported there as Unassigned.
        for (ViewKey key : { ViewKey::Challenges, ViewKey::PiggyBank, ViewKey::Faq, ViewKey::LeagueLeaderboard, ViewKey::Alert })
            AddScreen([key](engine::GameObject* canvas) {
                auto* view = engine::GameObject::Create("StandIn", canvas)->AddComponent<StandIn>();
                view->SetKey(key);
                return view;
            });
        ShopManager::Instance();
        ChallengeManager::Instance();
        LeagueManager::Instance();
#ifdef QB_HAVE_ART
        engine::Art::RegisterAll();
#endif
    }

    // The count is set before the build, so the buttons start out from it. The layout comes last
    // because taps are aimed at the computed centre of an object.
    void BuildShortcuts(int tablesPlayed)
    {
        UserManager::Instance()->SetTablesPlayed(tablesPlayed);
        shortcuts = Build([this] { return BuildTableShortcuts(board); });
        LayOut();
    }

    // Hides and shows the table's widgets again, as leaving and re-entering the table does.
    void ShowAgain()
    {
        // The step between the two calls gives the widgets a frame with the board off, and the one
        // after it lets them react to being shown before the layout is computed again.
        board->SetActive(false);
        Step();
        board->SetActive(true);
        Step();
        LayOut();
    }

    // CurrentProgress already includes the new step. The number raised beside the challenge is one
    // lower in these tests, for example 2 of 3 raised with 1.
    static ChallengeData Challenge(int32_t id, const std::string& scenario, int64_t progress, int64_t goal)
    {
        ChallengeData challenge;
        challenge.Id = id;
        challenge.IsDaily = true;
        challenge.Scenario = scenario;
        challenge.CurrentProgress = progress;
        challenge.Goal = goal;
        return challenge;
    }

    // Reads the label whether or not the tooltip is visible, so the text of a faded notice can
    // still be checked; visibility is TooltipAlpha's part.
    std::string TooltipText() const { return shortcuts.challengeTracker->textChallengeName->GetText(); }
    float TooltipAlpha() const { return shortcuts.challengeTracker->tooltipProgressCanvasGroup->Alpha(); }
    // A null object counts as hidden, and so does an active one under an inactive parent. Tests
    // that care about the object's own switch use ActiveSelf instead.
    bool Shown(const engine::GameObject* object) const { return object && object->ActiveInHierarchy(); }
    // Returns the first visible screen in list order, so a test hides one screen before opening
    // the next. With Challenges still up, a piggy bank opened after it would go unnoticed.
    ViewKey CurrentScreen() const
    {
        for (ViewKey key : { ViewKey::Challenges, ViewKey::PiggyBank, ViewKey::Faq, ViewKey::LeagueLeaderboard, ViewKey::Alert })
            if (Shown(navigator->Find(key)->Owner()))
                return key;
        return ViewKey::Unassigned;
    }
    void TapObject(const engine::GameObject* object)
    {
        // The tap lands on the object's centre, so the object must be laid out and uncovered. The
        // step afterwards lets the screen it opens become active before the caller looks.
        TapAt(ScreenCenterOf(object));
        Step();
    }

    TableShortcuts shortcuts;
};

TEST_F(ShortcutButtonsTest, ChallengeProgressWaitsForTheNextRoundAndPlaysInTurn)
{
    BuildShortcuts(3);
    ChallengeManager::OnChallengeProgressed.Raise(Challenge(1, "Win 3 games", 2, 3), 1);
    ChallengeManager::OnChallengeProgressed.Raise(Challenge(2, "Knock 5 times", 4, 5), 3);
    // Longer than the 0.4 s a tooltip needs to appear, so an alpha of zero here means that the
    // notices are being held back, not that they are still fading in.
    Seconds(1);
    EXPECT_EQ(TooltipAlpha(), 0.0f) << "nothing is told during the hand";
    EXPECT_EQ(shortcuts.challengeTracker->QueuedNotices(), 2u);

    GameManager::OnRoundStarted.Raise(500, false);
    Seconds(0.5);
    EXPECT_EQ(TooltipAlpha(), 1.0f);
    EXPECT_NE(TooltipText().find("Win"), std::string::npos) << TooltipText();
    Seconds(1);
    EXPECT_EQ(shortcuts.challengeTracker->progressBar->Current(), 2);

    // Shown 0.4 s, held 3 s, faded 0.4 s: closed at 3.8 s; the next follows 2 s later.
    Seconds(2.6);
    EXPECT_EQ(TooltipAlpha(), 0.0f);
    EXPECT_NE(TooltipText().find("Win"), std::string::npos) << "the second waits its 2 s";
    // 0.5 + 1 + 2.6 + 1.9 = 6 s after the round began. The second notice started at 3.8 + 2 = 5.8
    // s and is halfway through its 0.4 s fade, hence a check for above zero rather than for one.
    Seconds(1.9);
    EXPECT_NE(TooltipText().find("Knock"), std::string::npos) << TooltipText();
    EXPECT_GT(TooltipAlpha(), 0.0f);
    EXPECT_EQ(shortcuts.challengeTracker->QueuedNotices(), 0u);
}

TEST_F(ShortcutButtonsTest, AChallengeThatReachesItsGoalTypesCompletedAndKeepsTheGlow)
{
    BuildShortcuts(3);
    const auto* tracker = shortcuts.challengeTracker;
    EXPECT_FALSE(Shown(tracker->completedGlow.Get()));
    // Progress equal to the goal, 3 of 3, is what selects the completed sequence: the progress is
    // told first, then the tooltip empties, the text is typed and the bar fills from 0 to 3 again.
    ChallengeManager::OnChallengeProgressed.Raise(Challenge(1, "Win 3 games", 3, 3), 2);
    GameManager::OnRoundStarted.Raise(500, true);
    Seconds(0.5);
    EXPECT_NE(TooltipText().find("Win"), std::string::npos);

    Seconds(2.1); // 2 s after the progress the tooltip comes back empty
    EXPECT_EQ(TooltipText(), "");
    EXPECT_EQ(tracker->progressBar->Current(), 0);
    Seconds(1.5);
    EXPECT_EQ(TooltipText(), ChallengeTracker::CompletedText);
    Seconds(1.1);
    EXPECT_EQ(tracker->progressBar->Current(), 3);
    EXPECT_TRUE(Shown(tracker->completedGlow.Get()));
    // Brings the total to 9.2 s after the round began, by which time the tooltip has closed.
    Seconds(4);
    EXPECT_EQ(TooltipAlpha(), 0.0f);
    EXPECT_TRUE(Shown(tracker->completedGlow.Get())) << "the glow stays after the tooltip closes";
}

TEST_F(ShortcutButtonsTest, NoticesQueuedBeforeTheTableIsShownAgainAreDropped)
{
    BuildShortcuts(3);
    ChallengeManager::OnChallengeProgressed.Raise(Challenge(1, "Win 3 games", 2, 3), 1);
    ShowAgain();
    // Without the drop, the notice would be at full alpha 0.4 s after this event and still held
    // when the test looks at 1 s.
    GameManager::OnRoundStarted.Raise(500, true);
    Seconds(1);
    EXPECT_EQ(TooltipAlpha(), 0.0f);
    EXPECT_FALSE(shortcuts.challengeTracker->ShowingNotices());
}

TEST_F(ShortcutButtonsTest, EachShortcutOpensItsScreen)
{
    // Twelve tables is past both thresholds: the piggy bank needs 10 and the kept how-to button
    // 11, so all three buttons can be tapped.
    BuildShortcuts(12);
    TapObject(shortcuts.challengeTracker->button->Owner());
    EXPECT_EQ(CurrentScreen(), ViewKey::Challenges);
    navigator->Hide(ViewKey::Challenges);
    Step();
    TapObject(shortcuts.piggyBank->btnPiggy->Owner());
    EXPECT_EQ(CurrentScreen(), ViewKey::PiggyBank);
    navigator->Hide(ViewKey::PiggyBank);
    Step();
    TapObject(shortcuts.howTo->content.Get());
    EXPECT_EQ(CurrentScreen(), ViewKey::Faq);
}

// ---------------------------------------------------------------- league button

class TableLeagueButtonTest : public ShortcutButtonsTest {
protected:
    static LeagueDivisionData Division(int32_t id, const char* label)
    {
        LeagueDivisionData division;
        division.Id = id;
        division.Tier = id;
        division.Label = label;
        division.SubLevel = 1;
        return division;
    }

    // Writes the manager's fields directly and raises no event. A button already built keeps its
    // old text until the test raises OnLeagueProgressUpdated.
    void Rank(int32_t previous, int32_t rank, bool notAttempted = false)
    {
        auto* leagues = LeagueManager::Instance();
        leagues->Division = Division(2, "Silver");
        leagues->PrevRank = previous;
        leagues->Rank = rank;
        leagues->NotAttempted = notAttempted;
    }

    TableLeagueButton* League() const { return shortcuts.league; }
    std::string RankText() const { return League()->textRank->GetText(); }
};

TEST_F(TableLeagueButtonTest, BeforeTheFirstGameItAsksToJoinAndAfterItOpensTheLeaderboard)
{
    // Set before the build, since the button takes its first text from the manager with no event
    // raised.
    Rank(0, 0, true);
    BuildShortcuts(3);
    EXPECT_EQ(RankText(), "JOIN!");
    EXPECT_EQ(League()->leagueBadge->LeagueDivision()->Id, 2);
    TapObject(League()->Owner());
    ASSERT_EQ(CurrentScreen(), ViewKey::Alert);
    // The pointer form of any_cast gives null for extras of another type instead of throwing, so
    // the assertion below can report it.
    const auto* alert = std::any_cast<AlertExtras>(&navigator->Find(ViewKey::Alert)->Extras());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Join Super League");
    EXPECT_EQ(alert->Message, "You must finish at least 1 game to join Super League!");
    navigator->Hide(ViewKey::Alert);
    Step();

    LeagueManager::Instance()->NotAttempted = false;
    LeagueManager::Instance()->Rank = 14;
    // With direction None the rank is replaced at once, without the count or the arrow, so the
    // text can be checked without letting time pass.
    LeagueManager::OnLeagueProgressUpdated.Raise(ProgressChangeDirection::None);
    EXPECT_EQ(RankText(), "14");
    EXPECT_FALSE(League()->textContainer->Owner()->ActiveSelf());
    TapObject(League()->Owner());
    EXPECT_EQ(CurrentScreen(), ViewKey::LeagueLeaderboard);
}

TEST_F(TableLeagueButtonTest, ARankThatMovesUpCountsBesideTheGreenArrowThenTheArrowFades)
{
    Rank(12, 12);
    BuildShortcuts(3);
    EXPECT_EQ(RankText(), "12");
    // A smaller number is a better place, so 12 to 9 goes with Upgrade and the green arrow.
    Rank(12, 9);
    LeagueManager::OnLeagueProgressUpdated.Raise(ProgressChangeDirection::Upgrade);
    EXPECT_TRUE(League()->greenArrow->Owner()->ActiveSelf());
    EXPECT_FALSE(League()->redArrow->Owner()->ActiveSelf());
    EXPECT_TRUE(League()->textContainer->Owner()->ActiveSelf());
    // The count waits 0.5 s and then runs for 1 s. Halfway from 12 to 9 is 10.5, so either
    // rounding is accepted. The next 0.55 s passes the end of the count at 1.5 s.
    Seconds(0.5 + 0.5);
    const std::string halfway = RankText();
    EXPECT_TRUE(halfway == "11" || halfway == "10") << halfway;
    Seconds(0.55);
    EXPECT_EQ(RankText(), "9");
    EXPECT_FLOAT_EQ(League()->textContainer->Alpha(), 1);
    // 3.15 s after the event. The count ended at 1.5 s, the arrow stays for 1 s and fades for 0.5
    // s, so it is gone at 3 s.
    Seconds(1.6);
    EXPECT_FALSE(League()->textContainer->Owner()->ActiveSelf()) << "gone 1 s after the count and a 0.5 s fade";
    EXPECT_EQ(RankText(), "9");
}

TEST_F(TableLeagueButtonTest, AnInstantPromotionPopsTheNewBadgeAndPutsItOnTheButton)
{
    Rank(5, 5);
    BuildShortcuts(3);
    const auto gold = Division(3, "Gold");
    // The test leaves the manager's own division at Silver, so the Gold badge has to come from the
    // event's second argument.
    LeagueManager::OnInstantPromoted.Raise(Division(2, "Silver"), gold);
    EXPECT_TRUE(League()->promotedContainer->Owner()->ActiveSelf());
    EXPECT_EQ(League()->promotedLeagueBadge->LeagueDivision()->Id, 3);
    Seconds(0.3);
    EXPECT_EQ(League()->leagueBadge->LeagueDivision()->Id, 3) << "the button's badge changes once the pop has faded in";
    // The sum is 3.7 s, which makes 4 s since the promotion; by then the pop has closed and only
    // the button's badge keeps the new division.
    Seconds(0.25 + 0.15 + 1 + 2 + 0.3);
    EXPECT_FALSE(League()->promotedContainer->Owner()->ActiveSelf());
    EXPECT_EQ(League()->leagueBadge->LeagueDivision()->Id, 3);
}

TEST_F(TableLeagueButtonTest, TheButtonKeepsClearOfANotchOnTheLeft)
{
    // The area starts 132 from the left and is narrowed by as much, so its right edge stays at
    // 1920. It is set before the build, so the button is placed by it.
    engine::Screen::SetSafeArea({ 132, 0, 1920 - 132, 1080 });
    BuildShortcuts(3);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(League()->Owner())->AnchoredPosition().x, 132);
    // The screen's settings are static and outlive the test. The check above does not end the test
    // when it fails, so this line still runs.
    engine::Screen::SetSize(1920, 1080);
}

// ---------------------------------------------------------------- piggy bank

class PiggyBankButtonTest : public ShortcutButtonsTest {
protected:
    // A deposit equal to the maximum is a full bank, as with 1000 of 1000. One from the minimum
    // up, such as 300 with a minimum of 200, is breakable but not full.
    void SetBank(int64_t deposit, int64_t minimum, int64_t maximum)
    {
        PiggyBankData bank;
        bank.Id = 1;
        bank.Deposit = deposit;
        bank.MinDeposit = minimum;
        bank.MaxDeposit = maximum;
        ShopManager::Instance()->PiggyBank = bank;
    }

    // The round is staged before the state changes, so whoever hears DealingFinished already finds
    // the new round number. The piggy bank reports only for round 1.
    void DealRound(int round)
    {
        game->StageSession([&](TableSession& session) { session.CurrentRound = round; });
        game->ChangeState(GameState::DealingFinished);
    }

    // Counts over the sounds recorded so far, not since the last call, so a test compares running
    // totals.
    size_t DepositSounds() const
    {
        const auto shots = OneShots();
        return static_cast<size_t>(std::count(shots.begin(), shots.end(), Path(SoundKey::PiggyDeposit)));
    }

    // True only when badge, hammer and shake are on together; one of them missing is enough for
    // false.
    bool FullEffects() const
    {
        const auto* piggy = shortcuts.piggyBank;
        return Shown(piggy->fullBadge->Owner()) && Shown(piggy->hammer.Get()) && piggy->IsShaking();
    }
};

TEST_F(PiggyBankButtonTest, AFullBankFlashesShowsItsNoticeThenTheBadgeHammerAndShake)
{
    BuildShortcuts(12);
    SetBank(1000, 200, 1000);
    DealRound(1);
    Seconds(1.9);
    EXPECT_FALSE(Shown(shortcuts.piggyBank->errorArea->Owner())) << "the update waits 2 s after dealing";
    Seconds(1.5);
    EXPECT_TRUE(Shown(shortcuts.piggyBank->errorArea->Owner()));
    EXPECT_GT(shortcuts.piggyBank->errorArea->Alpha(), 0.9f);
    EXPECT_FALSE(FullEffects());
    // 5.4 s after dealing: the notice has faded out, and only then do badge, hammer and shake take
    // over.
    Seconds(2);
    EXPECT_TRUE(FullEffects());
    EXPECT_EQ(shortcuts.piggyBank->errorArea->Alpha(), 0.0f);
    EXPECT_EQ(DepositSounds(), 0u);
}

TEST_F(PiggyBankButtonTest, ADepositIsToldOnlyAtTheFirstHandOfAGame)
{
    BuildShortcuts(12);
    SetBank(300, 200, 1000);
    DealRound(2);
    Seconds(3);
    EXPECT_EQ(DepositSounds(), 0u) << "later hands change nothing";
    DealRound(1);
    // Just past the 2 s wait that follows dealing, so the deposit sound has been played once. The
    // total was still zero after round 2, so it belongs to this hand.
    Seconds(2.2);
    EXPECT_EQ(DepositSounds(), 1u);
    EXPECT_FALSE(FullEffects());
    EXPECT_EQ(shortcuts.piggyBank->fullPiggy->GetMaterial(), shortcuts.piggyBank->glowMaterial) << "breakable: it glows";
}

TEST_F(PiggyBankButtonTest, NoBankRecordHidesThePiggyEffects)
{
    // With 12 tables the piggy button itself is visible, so the hidden effects below are due to
    // the empty record and not to an inactive parent.
    BuildShortcuts(12);
    ShopManager::Instance()->PiggyBank.reset();
    DealRound(1);
    Seconds(3);
    EXPECT_FALSE(Shown(shortcuts.piggyBank->hammer.Get()));
    EXPECT_FALSE(Shown(shortcuts.piggyBank->fullBadge->Owner()));
    EXPECT_FALSE(Shown(shortcuts.piggyBank->particles->Owner()));
    EXPECT_EQ(DepositSounds(), 0u);
}

// ---------------------------------------------------------------- lucky wheel

TEST_F(ShortcutButtonsTest, TheLuckyWheelCountsTablesAndSaysWhenItUnlocks)
{
    // Three short of the ten that unlock the wheel, which gives both the "7 / 10" counter and the
    // "Play 3 hands" notice.
    BuildShortcuts(7);
    auto* wheel = shortcuts.luckyWheel;
    EXPECT_EQ(wheel->textCounter->GetText(), "7 / 10");
    TapObject(wheel->buttonMain->Owner());
    Seconds(0.5);
    EXPECT_EQ(wheel->textHandsRequired->GetText(), "Play 3 hands to unlock!");
    EXPECT_EQ(wheel->lockedGroup->Alpha(), 1.0f);
    // 3.1 s after the tap the notice has faded out again by itself.
    Seconds(2.6);
    EXPECT_EQ(wheel->lockedGroup->Alpha(), 0.0f);

    // The counter follows the new number at once, with no step or rebuild, while the button's
    // visibility is settled only when the table is shown.
    UserManager::Instance()->SetTablesPlayed(10);
    EXPECT_EQ(wheel->textCounter->GetText(), TableLuckyWheelButton::UnlockedText);
    EXPECT_TRUE(Shown(wheel->buttonMain->Owner())) << "it stays until the table is shown again";
    TapObject(wheel->buttonMain->Owner());
    Seconds(0.5);
    EXPECT_EQ(wheel->textHandsRequired->GetText(), "Spins are ready at the lobby!");
    ShowAgain();
    EXPECT_FALSE(Shown(wheel->buttonMain->Owner()));
}

// ---------------------------------------------------------------- visibility by tables played

struct Visibility {
    // A row holds the count and the visibility expected right after the build. howTo is the button
    // in the top-right group, keptHowTo the separate one that takes over later.
    int tablesPlayed;
    bool howTo;
    bool piggyBank;
    bool luckyWheel;
    bool keptHowTo;
};

class TopRightVisibilityTest : public ShortcutButtonsTest, public testing::WithParamInterface<Visibility> {};

TEST_P(TopRightVisibilityTest, ButtonsShownByTablesPlayed)
{
    const auto& expected = GetParam();
    BuildShortcuts(expected.tablesPlayed);
    EXPECT_EQ(Shown(shortcuts.topRight->buttonHowTo->Owner()), expected.howTo);
    EXPECT_EQ(Shown(shortcuts.piggyBank->Owner()), expected.piggyBank);
    EXPECT_EQ(Shown(shortcuts.luckyWheel->buttonMain->Owner()), expected.luckyWheel);
    EXPECT_EQ(Shown(shortcuts.howTo->content.Get()), expected.keptHowTo);
}

// The rows sit on both sides of the thresholds. At 10 the wheel and the first how-to button give
// way to the piggy bank; the kept how-to button joins at 11, so at exactly 10 neither how-to
// button is visible.
INSTANTIATE_TEST_SUITE_P(TablesPlayed, TopRightVisibilityTest,
    testing::Values(Visibility { 0, true, false, true, false }, Visibility { 9, true, false, true, false },
        Visibility { 10, false, true, false, false }, Visibility { 11, false, true, false, true }));

// A hidden button still hears the next showing of the table.
TEST_F(ShortcutButtonsTest, TheKeptHowToButtonAppearsOnceThePlayerPassesTenTables)
{
    // Ten is the count at which the kept button is still hidden, so one more table is enough to
    // bring it out.
    BuildShortcuts(10);
    EXPECT_FALSE(Shown(shortcuts.howTo->content.Get()));
    UserManager::Instance()->SetTablesPlayed(11);
    ShowAgain();
    EXPECT_TRUE(Shown(shortcuts.howTo->content.Get()));
}

#ifdef QB_HAVE_ART
// A picture of the shortcuts over the felt with every tooltip out, for a person to look at.
TEST_F(ShortcutButtonsTest, ThePictureOfTheShortcutsWithTheirTooltips)
{
    {
        // The scope closes before BuildShortcuts starts a build of its own, and the felt is on the
        // board before the buttons that go over it.
        engine::BuildScope scope;
        auto* felt = engine::RectTransform::CreateObject("Felt", board);
        felt->Stretch();
        felt->Owner()->AddComponent<engine::Image>()->SetSprite(engine::Resources::LoadSprite(engine::Art::FeltPath));
    }
    BuildShortcuts(12);
    ChallengeManager::OnChallengeProgressed.Raise(Challenge(1, "Win 3 games", 2, 3), 1);
    GameManager::OnRoundStarted.Raise(500, true);
    PiggyBankData bank;
    bank.Deposit = bank.MaxDeposit = 1000;
    ShopManager::Instance()->PiggyBank = bank;
    // Started directly, with no hand dealt. The call does not hold up the test, so the bank's
    // notice plays during the seconds that follow.
    engine::FireAndForget(shortcuts.piggyBank->UpdatePiggyBankState());
    // The challenge tooltip is fully visible from 0.4 s to 3.4 s, so it is still out when the
    // picture is drawn.
    Seconds(1.6);
    engine::SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Draw(engine::UiTree::BuildDrawList());
    const auto folder = std::filesystem::temp_directory_path() / "quillbrook-seats";
    // An existing folder is no error here, so repeated runs can use the same one.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(renderer.SavePng(folder / "table-shortcuts.png"));
}
#endif

}
}
