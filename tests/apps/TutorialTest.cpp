// The tutorial on the client's table page with no server, on the manual clock: started as
// the settings screen starts it, played by pointer and button presses that follow the
// overlay's prompts to its gin and the post-game Rematch, and left at several steps.
#include "ClientTableFixture.h"
#include "SignInStartup.h"

#include "account/SettingsView.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/StorageManager.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/ending/PostGame.h"
#include "table/model/TutorialManager.h"
#include "table/screen/Avatar.h"
#include "table/screen/TutorialView.h"
#include "ui/AlertView.h"

namespace qb::test {
namespace {

class TutorialTest : public ClientTableFixture {
protected:
    void SetUp() override
    {
        std::erase(popupStandIns, ViewKey::Alert);
        ClientTableFixture::SetUp();
        InstallAccountScreenAnswers();
        tutorial = TutorialManager::Instance();
        listening += TutorialManager::OnTutorialStepStarted.Subscribe([this](int32_t step) { started.push_back(step); });
        Run(0.1);
    }

    // The exit's confirmation is the real alert.
    TableView* BuildPage(const TablePageParts& parts) override
    {
        rig.navigator->AddView(BuildAlertView(rig.popups));
        return ClientTableFixture::BuildPage(parts);
    }

    // As the settings screen's Replay tutorial button starts it.
    void StartTutorial()
    {
        TutorialLauncherSeam->StartTutorial();
        Run(0.05);
    }

    bool RunUntilStep(int32_t step, double seconds)
    {
        for (double waited = 0; waited < seconds && tutorial->CurrentTutorialStep() != step; waited += 0.05)
            Run(0.05);
        return tutorial->CurrentTutorialStep() == step;
    }

    // Runs the clock frame by frame, failing at the first frame where the overlay's text
    // panel shows plainly with no text in it.
    void RunWatchingTheText(double seconds)
    {
        for (double waited = 0; waited < seconds; waited += 1.0 / 60) {
            Run(1.0 / 60);
            auto* overlay = Overlay();
            if (engine::CanvasGroup::EffectiveAlpha(overlay->textCanvasGroup->Owner()) > 0.3f && overlay->textInformative->GetText().empty()) {
                ADD_FAILURE() << "the text panel shows empty " << waited << " s into the step";
                return;
            }
        }
    }
    static bool Overlaps(const engine::Rect& a, const engine::Rect& b)
    {
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    }

    // The overlay's prompt of a step has run: its texts, its wait and the pointer's lead-in.
    void WaitForPrompt(double seconds) { Run(seconds + 0.2); }

    static engine::Vector3 PositionOf(const Card* card) { return engine::Transform::Of(card->Owner())->Position(); }
    engine::Vector3 FreeSlot() const { return TheHand()->Fan().Position(11, 5); }
    void DragCard(engine::Vector3 from, engine::Vector3 to)
    {
        DragAlongWorldPath({ from, to }, 30);
        Run(0.6);
    }

    TutorialView* Overlay() const { return engine::SceneManager::FindObjectOfType<TutorialView>(); }
    bool ButtonLive(const char* name) const
    {
        auto* object = FindObject(name);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && object->ActiveInHierarchy() && button->Interactable();
    }

    // The shortcuts to other screens and the seats' gift places are see-through and
    // let taps through while the tutorial's hand is played.
    void ExpectOnlyTheTutorialsControls(bool inTutorial) const
    {
        for (const char* element : { "ChallengeTracker", "TableLeagueButton", "TopRightButtons", "Gift Button", "Gift Container Button" }) {
            auto* object = FindObject(element);
            ASSERT_NE(object, nullptr) << element;
            EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(object), inTutorial ? 0 : 1) << element;
            EXPECT_EQ(engine::CanvasGroup::AllowsRaycasts(object), !inTutorial) << element;
        }
    }

    TutorialManager* tutorial { nullptr };
    std::vector<int32_t> started;
    engine::SubscriptionSet listening;
};

TEST_F(TutorialTest, TheWholeTutorialPlaysByItsPromptsToTheGinResultAndBackToTheLobby)
{
    StartTutorial();
    ASSERT_TRUE(tutorial->InTutorialMode());
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Tutorial));
    ASSERT_TRUE(RunUntilStep(TutorialStep::Pass, 20)) << "the introduction opens the table, which deals";
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Table));
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Tutorial)) << "the overlay stays above the table";
    EXPECT_EQ(TheHand()->CardCount(), 10);

    // 1: Pass, only once the pointer shows it (two texts and the wait between them).
    RunWatchingTheText(3.5 + 3 + 3.5 + 1.25 + 0.2);
    Shoot("tutorial-pass");
    ExpectOnlyTheTutorialsControls(true);
    ASSERT_TRUE(ButtonLive("Pass"));
    EXPECT_FALSE(ButtonLive("Sort"));
    ASSERT_TRUE(Tap("Pass"));
    ASSERT_TRUE(RunUntilStep(TutorialStep::TakeStack, 6));

    // 2: the stock's top card, which turns out to be the 6 of diamonds.
    WaitForPrompt(3.5 + 2 + 1.5);
    ASSERT_NE(game->Deck()->TopCard(), nullptr);
    DragCard(PositionOf(game->Deck()->TopCard()), FreeSlot());
    ASSERT_EQ(tutorial->CurrentTutorialStep(), TutorialStep::SortAfterStack);
    EXPECT_NE(TheHand()->FindCard(TutorialManager::CardIdTakeFromStack), nullptr);
    EXPECT_EQ(game->CardsInDeck(), 30);

    // 3: Sort.
    WaitForPrompt(3.5 + 1.25);
    ASSERT_TRUE(Tap("Sort"));
    ASSERT_EQ(tutorial->CurrentTutorialStep(), TutorialStep::ThrowHighestAfterSort);

    // 4: the rightmost card, the only one that moves; the opponent draws and throws the 9 of diamonds.
    WaitForPrompt(3.5 + 1.5);
    Shoot("tutorial-throw");
    Card* throwable = Overlay()->ThrowableCard();
    ASSERT_NE(throwable, nullptr);
    EXPECT_EQ(throwable, TheHand()->Cards().back());
    const engine::Vector3 grip = PositionOf(throwable) + engine::Vector3 { -0.9f, 0, 0 };
    DragCard(grip, { grip.x, TheHand()->ThrowingY() + 2, 0 });
    ASSERT_TRUE(RunUntilStep(TutorialStep::TakeDiscard, 6));
    EXPECT_EQ(game->CardsInDeck(), 29);
    EXPECT_EQ(game->GetTopDiscard(), TutorialManager::CardIdEnemyThrowForTakingDiscard);

    // 5: the discard pile's top card.
    WaitForPrompt(3.5 + 1.5);
    auto* discard = engine::SceneManager::FindObjectOfType<DiscardArea>();
    ASSERT_TRUE(discard && discard->TopCard());
    DragCard(PositionOf(discard->TopCard()), FreeSlot());
    ASSERT_EQ(tutorial->CurrentTutorialStep(), TutorialStep::SortAfterDiscard);

    // 6: Sort again; 7: Gin.
    WaitForPrompt(3.5 + 1.25);
    ASSERT_TRUE(Tap("Sort"));
    ASSERT_EQ(tutorial->CurrentTutorialStep(), TutorialStep::Gin);
    WaitForPrompt(3.5 + 1 + 1.25);
    Shoot("tutorial-gin");
    ASSERT_TRUE(ButtonLive("Gin"));
    ASSERT_TRUE(Tap("Gin"));
    ASSERT_TRUE(RunUntil(GameState::PostGame, 30)) << "the reveal of the gin runs, then the post-game panel";
    const auto result = game->Session().LastEndingResponse;
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsGin);
    EXPECT_EQ(result->ScoreGap, 48);
    EXPECT_EQ(result->MyPoints, 48);
    EXPECT_EQ(result->TotalPot, 2000);
    EXPECT_TRUE(result->Deadwood.empty());
    EXPECT_EQ(dynamic_cast<Avatar*>(view->_avatarPlayer.Get())->Points(), 48);

    // 8: the panel's Rematch, offered alone, ends the tutorial.
    ASSERT_TRUE(RunUntilStep(TutorialStep::GameEnded, 25));
    WaitForPrompt(3.5 + 3 + 3.5);
    Shoot("tutorial-game-ended");
    auto* panel = dynamic_cast<PostGame*>(view->_postGame.Get());
    const auto said = engine::RectTransform::Of(Overlay()->textCanvasGroup->Owner())->WorldRect();
    const auto croupier = Overlay()->croupier->WorldRect();
    for (auto* part : { panel->scoreSummary->Owner(), panel->buttonRematch->Owner() }) {
        const auto rect = engine::RectTransform::Of(part)->WorldRect();
        EXPECT_FALSE(Overlaps(said, rect)) << part->Name() << " under the tutorial's text";
        EXPECT_FALSE(Overlaps(croupier, rect)) << part->Name() << " under the croupier";
    }
    ASSERT_TRUE(panel->buttonRematch->Owner()->ActiveInHierarchy());
    EXPECT_FALSE(panel->buttonNewGame->Owner()->ActiveInHierarchy());
    ASSERT_TRUE(Tap("Rematch"));
    Run(0.5);
    EXPECT_EQ(started, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 9);
    EXPECT_FALSE(tutorial->InTutorialMode());
    EXPECT_TRUE(tutorial->JoinFirstSaloonAfterTutorial);
    EXPECT_TRUE(StorageManager::Instance()->IsTutorialCompleted());
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Lobby));
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Tutorial));
    EXPECT_TRUE(Sent().empty()) << "the tutorial sends nothing to a server";

    // The next table, a real one, has its shortcuts and gifts back.
    rig.navigator->Show(ViewKey::Table);
    JoinTable(true);
    ExpectOnlyTheTutorialsControls(false);
}

// Leaving through the overlay's exit at a step whose scripted moves are still waiting:
// the player is back in the lobby at once and none of those moves reaches the table.
class TutorialExitTest : public TutorialTest, public testing::WithParamInterface<int32_t> {};

TEST_P(TutorialExitTest, LeavingCancelsTheScriptedMovesStillToCome)
{
    StartTutorial();
    ASSERT_TRUE(RunUntilStep(TutorialStep::Pass, 20));
    WaitForPrompt(3.5 + 3 + 3.5 + 1.25);
    if (GetParam() >= TutorialStep::Pass) {
        ASSERT_TRUE(Tap("Pass"));
        Run(1);
    }
    const int32_t step = tutorial->CurrentTutorialStep();
    ASSERT_TRUE(Tap("Exit Tutorial"));
    Run(0.5);
    ASSERT_TRUE(Tap("Accept")) << "Stay changes nothing";
    Run(0.5);
    EXPECT_TRUE(tutorial->InTutorialMode());
    ASSERT_TRUE(Tap("Exit Tutorial"));
    Run(0.5);
    ASSERT_TRUE(Tap("Decline")) << "Leave";
    Run(0.5);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Lobby));
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Tutorial));
    EXPECT_FALSE(tutorial->InTutorialMode());
    EXPECT_FALSE(tutorial->JoinFirstSaloonAfterTutorial);
    EXPECT_TRUE(StorageManager::Instance()->IsTutorialCompleted());

    const auto stateInLobby = game->State();
    const auto stockInLobby = game->CardsInDeck();
    Run(10);
    EXPECT_EQ(game->State(), stateInLobby);
    EXPECT_EQ(game->CardsInDeck(), stockInLobby);
    EXPECT_EQ(tutorial->CurrentTutorialStep(), step) << "no step advanced after the player left";
    EXPECT_TRUE(game->Session().Players.empty() || !game->InPlayers());
    for (ViewKey key : { ViewKey::Table, ViewKey::Tutorial })
        EXPECT_FALSE(rig.navigator->IsOpen(key));
    for (auto* button : { "Pass", "Knock", "Gin", "Sort" }) {
        auto* object = FindObject(button);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->GetComponent<engine::Button>()->Interactable()) << button;
    }
}

// At the pass step before the player's move, and while the opponent's pass is still to come.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialExitTest, testing::Values(TutorialStep::Intro, TutorialStep::Pass));

}
}
