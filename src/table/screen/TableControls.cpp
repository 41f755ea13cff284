/*
 * Shows and hides the action buttons as game events arrive, and turns their clicks into moves. A
 * pass goes out at once; a knock or gin runs through SendClaim, which sorts the hand, waits
 * briefly, builds the claim with FormKnockGinData and hands it to SendOrDrop. During a tutorial,
 * passes and gin claims go to TutorialManager instead of TableServices. Knock and gin share the
 * _claim routine, so a new claim replaces one still waiting. SortButton works apart from this,
 * from the game state and whether the table page is on show.
 */
#include "table/screen/TableControls.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/VibrationManager.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "table/model/TutorialStep.h"
#include "table/screen/ClaimDeadwood.h"
#include "table/screen/TableView.h"

#include <algorithm>

namespace qb {

namespace {

// Null both when there is no manager and when it is not in tutorial mode, so callers can test and
// use the result in one step.
TutorialManager* RunningTutorial()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode() ? tutorial : nullptr;
}

void LightImpact()
{
    if (auto* vibration = VibrationManager::Instance())
        vibration->LightImpact();
}

}

// ---------------------------------------------------------------- table controls

void TableControls::WhenAwake()
{
    // The handlers hold this, so OnDestroy has to drop them before the object goes.
    _subscriptions += SortingHelper::DeadwoodUpdated.Subscribe([this](int deadwood, int highest) { OnDeadwoodUpdated(deadwood, highest); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState) { UpdatePassButton(); });
    _subscriptions += GameManager::OnBeforeStateChanged.Subscribe([this](GameState previous, GameState) { OnBeforeStateChanged(previous); });
    _subscriptions += TutorialManager::OnCanPassUpdated.Subscribe([this] { UpdatePassButton(); });
    _subscriptions += TutorialManager::OnTutorialFinished.Subscribe([this] { SetInteractable(true); });
    if (buttonPass)
        _subscriptions += buttonPass->OnClick.Subscribe([this] { HandleClickPass(); });
    if (buttonKnock)
        _subscriptions += buttonKnock->OnClick.Subscribe([this] { HandleClickKnock(); });
    if (buttonGin)
        _subscriptions += buttonGin->OnClick.Subscribe([this] { HandleClickGin(); });
    if (buttonSort)
        _subscriptions += buttonSort->OnClick.Subscribe([this] { HandleClickSort(); });
}

void TableControls::OnDestroy()
{
    _subscriptions.Reset();
    // Ends a claim still in its delay, so that it is not sent after the controls are gone.
    engine::Routines::Stop(_claim);
}

void TableControls::InitializeActionButtons()
{
    ToggleButton(buttonPass.Get(), false);
    ToggleButton(buttonKnock.Get(), false);
    ToggleButton(buttonGin.Get(), false);
}

void TableControls::ToggleButton(engine::Button* button, bool visible)
{
    if (button)
        button->Owner()->SetActive(visible);
}

void TableControls::OnDeadwoodUpdated(int deadwood, int highest)
{
    auto* game = GameManager::Instance();
    // Knock and Gin belong to the throw step; in another state both go off, whatever the deadwood
    // is.
    if (!game || game->State() != GameState::MyThrow) {
        ToggleButton(buttonKnock.Get(), false);
        ToggleButton(buttonGin.Get(), false);
        return;
    }
    const int knockValue = ClaimDeadwood({ deadwood, highest }).KnockValue();
    const bool tutorial = RunningTutorial() != nullptr;
    // The two ranges do not overlap: a value of 0 shows Gin alone, 7 shows Knock alone and 11
    // shows neither.
    ToggleButton(buttonKnock.Get(), knockValue >= 1 && knockValue <= KnockLimit && !tutorial);
    ToggleButton(buttonGin.Get(), knockValue == 0 && !tutorial);
}

void TableControls::OnBeforeStateChanged(GameState previous)
{
    if (previous != GameState::MyThrow)
        return;
    ToggleButton(buttonGin.Get(), false);
    ToggleButton(buttonKnock.Get(), false);
}

void TableControls::UpdatePassButton()
{
    // An exception is logged here rather than passed on to whoever raised the event; the button
    // then keeps its last state.
    try {
        auto* game = GameManager::Instance();
        ToggleButton(buttonPass.Get(), game && game->State() == GameState::MyTurn && game->CanPass());
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "UpdatePassButton");
    }
}

// Changes whether the buttons react, not whether they show: a hidden button stays hidden.
void TableControls::SetInteractable(bool interactable)
{
    for (auto* button : { buttonSort.Get(), buttonPass.Get(), buttonKnock.Get(), buttonGin.Get() })
        if (button)
            button->SetInteractable(interactable);
}

// ---------------------------------------------------------------- clicks

void TableControls::HandleClickSort()
{
    if (auto* game = GameManager::Instance())
        game->SortHand();
}

// While the table waits for the server's sync the buttons send nothing: the move would be
// made on a stale table.
bool TableControls::MovesHeld()
{
    auto* game = GameManager::Instance();
    // Without a game nothing counts as held; SendClaim makes its own check for one.
    if (!game || !game->AwaitsSync())
        return false;
    engine::Debug::LogWarning("The move waits: the table waits for the server's sync");
    return true;
}

void TableControls::HandleClickPass()
{
    // Tested before the tutorial branch, so a tutorial pass waits for the sync too.
    if (MovesHeld())
        return;
    if (auto* tutorial = RunningTutorial()) {
        tutorial->ActPass();
        return;
    }
    LightImpact();
    TableServices::Pass();
    // Hidden right after the send, so a second tap cannot pass again while the state is still
    // MyTurn.
    ToggleButton(buttonPass.Get(), false);
}

void TableControls::HandleClickKnock()
{
    if (RunningTutorial() || MovesHeld())
        return;
    engine::Routines::Stop(_claim);
    _claim = engine::Routines::Start(SendClaim(buttonKnock.Get(), false), "Knock");
}

void TableControls::HandleClickGin()
{
    // In a tutorial the click counts at the Gin step alone.
    if (auto* tutorial = RunningTutorial(); tutorial && tutorial->CurrentTutorialStep() != TutorialStep::Gin)
        return;
    if (MovesHeld())
        return;
    // Cancels a claim still in its delay: a knock followed by a gin within 0.25 seconds sends the
    // gin alone.
    engine::Routines::Stop(_claim);
    _claim = engine::Routines::Start(SendClaim(buttonGin.Get(), true), "Gin");
}

// The clicked button is hidden before the wait, so one press sends at most one claim.
engine::Task<> TableControls::SendClaim(engine::Button* button, bool gin)
{
    try {
        auto* game = GameManager::Instance();
        if (!game)
            co_return;
        LightImpact();
        // The claim is built from this sorting, taken at the click, although it goes out after the
        // delay.
        SortingResult result = game->SortHand();
        ToggleButton(button, false);
        co_await engine::Delay(ClaimDelay);
        SendOrDrop(FormKnockGinData(std::move(result)), gin);
    } catch (const engine::OperationCanceled&) {
        // Rethrown so that the routine ends as cancelled and a replaced claim is not logged as an
        // error.
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, gin ? "HandleClickGin" : "HandleClickKnock");
    }
}

// A claim without a thrown card would name card 0, which the player may not hold: it is
// not sent, and the table is asked for as the server has it.
void TableControls::SendOrDrop(const std::optional<EndingRequestData>& claim, bool gin)
{
    if (!claim) {
        engine::Debug::LogError(gin ? "Gin claim dropped: no card to throw" : "Knock claim dropped: no card to throw");
        TableServices::SyncTable();
        return;
    }
    // Knock clicks are refused in a tutorial, so a claim begun in one is a gin.
    if (auto* tutorial = RunningTutorial()) {
        tutorial->ActGin(*claim);
        return;
    }
    TableServices::Finish(*claim);
}

// Looks for the card to throw in the deadwood first, then in a meld that can spare one. The
// sorting comes by value because it is reordered and emptied here.
std::optional<EndingRequestData> TableControls::FormKnockGinData(SortingResult result)
{
    EndingRequestData claim;
    std::optional<CardData> thrown;
    // Decided by the hand, not by the button pressed. One card is thrown, so 0 or 1 deadwood cards
    // leave none unmatched and make a gin, while 2 make a knock.
    claim.IsGin = result.deadwoodCards.size() < 2;
    if (!result.deadwoodCards.empty()) {
        std::sort(result.deadwoodCards.begin(), result.deadwoodCards.end(), SortingHelper::SortDeadwood);
        thrown = result.deadwoodCards.back();
    }
    if (!thrown) {
        for (auto& meld : result.bestResults) {
            // A meld has to keep three cards. Without deadwood, melds of 4, 4 and 3 give up the
            // last card of the first and become 3, 4 and 3; melds of 3, 3 and 3 have none to
            // spare, so no claim is formed.
            if (meld.Count() <= 3)
                continue;
            thrown = meld.Cards.back();
            meld.Cards.pop_back();
            break;
        }
    }
    if (!thrown) {
        engine::Debug::LogError("This shouldn't happen.");
        return std::nullopt;
    }
    claim.Groups = std::move(result.bestResults);
    claim.Thrown = thrown->Id();
    claim.DeadwoodCards = std::move(result.deadwoodCards);
    return claim;
}

// ---------------------------------------------------------------- sort button

void SortButton::WhenAwake()
{
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) { OnTableSynced(); });
    // The page events set just the flag; the button itself follows at the next state change or
    // sync.
    _subscriptions += TableView::OnTableViewAdded.Subscribe([this] { _inTableView = true; });
    _subscriptions += TableView::OnTableViewRemoved.Subscribe([this] { _inTableView = false; });
}

void SortButton::Show()
{
    Owner()->SetActive(true);
    _isVisible = true;
}

void SortButton::Hide(bool)
{
    _isVisible = false;
    Owner()->SetActive(false);
}

void SortButton::OnStateChanged(GameState state)
{
    // The listed states hide the button even on the table page; the others leave it to the flag.
    switch (state) {
    case GameState::Starting:
    case GameState::StackingDeck:
    case GameState::DealingCards:
    case GameState::WinnerScreen:
    case GameState::PostGame:
    case GameState::PostGameOnLeave:
    case GameState::PostGameAfterSync:
    case GameState::BetweenRounds:
        Hide();
        return;
    default:
        if (_inTableView)
            Show();
        else
            Hide();
    }
}

void SortButton::OnTableSynced()
{
    // Goes by the session instead of the state, so a sync can bring the button back without a
    // state change.
    auto* game = GameManager::Instance();
    if (_inTableView && game && game->Session().IsGameRunning)
        Show();
    else
        Hide();
}

}
