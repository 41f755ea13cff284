/*
 * Keeps the table page in step with the game model: events from the model, the menu and the
 * post-game panel arrive through one subscription set and end up as changes to seats, overlay and
 * panel, or as requests to the services. Showing the page runs OnEnable and then OnAddedToScene,
 * which fills the seats and either asks for a sync or shows the waiting overlay; hiding it drops
 * the subscriptions before the game is reset. State changes pass through OnStateChanged, which
 * marks the seats first and then starts longer post-game and start sequences as routines. The flag
 * for an opponent who left during the winner screen ties OnPlayerLeft to OnEndingAnimationEnded.
 */
#include "table/screen/TableView.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "foundation/StorageManager.h"
#include "foundation/TimerExtensions.h"
#include "net/NetworkManager.h"
#include "net/LobbyServices.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"
#include "table/screen/ClaimDeadwood.h"
#include "table/screen/TableControls.h"
#include "table/screen/TableHeader.h"
#include "table/screen/TableInformer.h"
#include "table/screen/TableLeavePrompt.h"
#include "table/screen/TableLobby.h"
#include "table/screen/TableMenu.h"
#include "table/screen/TableSeat.h"
#include "table/screen/WaitingForPlayers.h"
#include "ui/FullScreenCutoutAnimation.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

namespace {

// False when there is no tutorial manager, so callers then treat the table as an ordinary one.
bool InTutorialMode()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

void ShowScreen(ViewKey key)
{
    if (auto* views = ViewManager::Instance())
        views->Show(key);
}

}

// Sets what is visible before the page is first shown: the controls are the one widget switched on
// here. The world stays off until OnEnable, and the debug button until OnAddedToScene has looked
// at the user.
void TableView::Initialize()
{
    Helpers::SetActive(tableWorld.Get(), false);
    HidePostGame();
    Helpers::SetActive(_leavePrompt.Get(), false);
    Helpers::SetActive(tableControls.Get(), true);
    SetWaitingOverlay(false);
    Helpers::SetActive(debugButton.Get(), false);
}

void TableView::Start()
{
    // The mark lets later OnEnable and OnDisable calls do the set-up and tear-down themselves; the
    // first set-up is done here.
    SetIsStarted(true);
    OnAddedToScene();
}

void TableView::OnEnable()
{
    Helpers::SetActive(tableWorld.Get(), true);
    RestToastsAt(ToastView::TableRest);
    // Subscribing comes before OnAddedToScene, so events raised during that set-up already reach
    // this page's handlers.
    Subscribe();
    if (IsStarted())
        OnAddedToScene();
}

void TableView::OnDisable()
{
    // Dropped before ResetOnRemove, so nothing that game->Reset() raises can drive the widgets of
    // a page on its way out.
    _subscriptions.Reset();
    if (IsStarted())
        ResetOnRemove();
    Helpers::SetActive(tableWorld.Get(), false);
    RestToastsAt(ToastView::TopRest);
    // Only leaving the tutorial stops the ping here; after any other game this page leaves it as
    // it is.
    if (InTutorialMode())
        if (auto* network = NetworkManager::Instance())
            network->StopPinging();
}

// A toast at the top of the table would hide the opponent's seat.
void TableView::RestToastsAt(ToastView::Rest rest)
{
    auto* views = ViewManager::Instance();
    if (auto* toast = views ? views->Find<ToastView>(ViewKey::Toast) : nullptr)
        toast->SetRest(rest);
}

void TableView::OnDestroy()
{
    _subscriptions.Reset();
    // The routines run member coroutines that use this object after their waits, so they are
    // stopped before its members go.
    for (auto step : _steps)
        engine::Routines::Stop(step);
    _steps.clear();
}

// Each handler goes into _subscriptions, so one Reset drops them all. Call this once per Reset: a
// second call without one would run each handler twice per event.
void TableView::Subscribe()
{
    _subscriptions += SortingHelper::DeadwoodUpdated.Subscribe([this](int deadwood, int highest) { OnDeadwoodUpdated(deadwood, highest); });
    _subscriptions += GameManager::OnPlayersUpdated.Subscribe([this](bool updateScores) {
        if (auto* game = GameManager::Instance())
            engine::Debug::Log(fmt::format("OnPlayersUpdated {}", ToString(game->State())));
        UpdatePlayers(updateScores);
    });
    _subscriptions += GameManager::OnPlayerLeft.Subscribe([this](int32_t playerId) { OnPlayerLeft(playerId); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    _subscriptions += GameManager::OnGameRestoredAtAuthorize.Subscribe([] { TableServices::SyncTable(); });
    // The event's own level is ignored; the view is given the level the user manager holds at that
    // moment.
    _subscriptions += UserManager::OnLevelUpdated.Subscribe([](const std::shared_ptr<const Level>&) {
        auto* views = ViewManager::Instance();
        auto* user = UserManager::Instance();
        if (views && user)
            views->Show(ViewKey::LevelUp, user->CurrentLevel());
    });
    // The response may be null, which changes only the log line; the player is told either way.
    _subscriptions += GameManager::OnGameFinishedAfterSync.Subscribe([](const GameManager::EndingRef& response) {
        engine::Debug::Log(response ? fmt::format("OnGameFinishedWhileInSync winner {} end type {}", response->WinnerPlId, int(response->EndType))
                                    : std::string("OnGameFinishedWhileInSync without a response"));
        if (auto* views = ViewManager::Instance())
            views->Toast("The game reached its end while you were on a break.");
    });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) { OnTableSynced(); });
    _subscriptions += HandEnding::OnAnimationEnded.Subscribe([this] { OnEndingAnimationEnded(); });
    _subscriptions += PostGamePanel::OnActionSelected.Subscribe([this](PostGameAction action) { OnPostGameAction(action); });
    _subscriptions += TableMenu::OnLeaveSelected.Subscribe([this] { OnLeaveSelected(); });
    if (debugButton)
        _subscriptions += debugButton->OnClick.Subscribe([this] { OnClickDebug(); });
}

// ---------------------------------------------------------------- set-up and tear-down

void TableView::OnAddedToScene()
{
    // Without a game the whole set-up is skipped, including the ping, the added event and the
    // debug button.
    auto* game = GameManager::Instance();
    if (!game)
        return;
    // Leftovers of an earlier table go first: cards, then seat contents. UpdatePlayers fills only
    // seats that have a player in the session, so a seat not reset here could go on showing
    // someone who is gone.
    ClearAllCards();
    ResetAvatars();
    UpdatePlayers(true);
    for (auto* seat : { _avatarPlayer.Get(), _avatarEnemy.Get() })
        if (seat)
            seat->UpdateTargetScore(game->Session().TargetScore);
    // When a sync is due, the overlay is taken down at once and OnTableSynced decides on it again
    // when the table's data arrives. Otherwise it shows while players are missing or someone is
    // not ready; for example, two seated players with one not ready still see it.
    if (game->TakeSyncAtStart()) {
        TableServices::SyncTable();
        SetWaitingOverlay(false);
    } else {
        SetWaitingOverlay(game->IsWaitingForPlayers() || !game->IsEveryoneReady());
    }
    if (auto* network = NetworkManager::Instance())
        network->StartPinging();
    // Raised once seats, scores and overlay are set, so listeners find a filled table; the header,
    // the cutout animation and the informer follow after it.
    OnTableViewAdded.Raise();
    Helpers::SetActive(tableHeader.Get(), !InTutorialMode());
    if (fullScreenCutoutAnimation)
        fullScreenCutoutAnimation->Show();
    Helpers::SetActive(tableInformer.Get(), true);
    // Left until the seats and the informer are in place, so whatever the check sets off meets a
    // page that is already set up.
    game->CheckGameReady();
    if (auto* views = ViewManager::Instance(); views && views->Find(ViewKey::Challenges))
        views->Hide(ViewKey::Challenges);
    auto* user = UserManager::Instance();
    // Decided on each showing, since the user may have changed since the last one; with no user
    // the button stays hidden.
    Helpers::SetActive(debugButton.Get(), user && user->IsAdmin);
}

void TableView::ClearAllCards()
{
    // Cards are found by tag rather than through a list kept here. A failure is logged and
    // swallowed, so that a stray card cannot keep the rest of the set-up from running.
    try {
        for (auto* card : engine::GameObject::FindGameObjectsWithTag("Card")) {
            engine::Debug::LogWarning("Destroying card in ClearAllCards");
            engine::Destroy(card);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "ClearAllCards");
    }
}

void TableView::ResetAvatars()
{
    for (auto* seat : { _avatarPlayer.Get(), _avatarEnemy.Get() })
        if (seat)
            seat->Reset();
}

// Undoes OnAddedToScene when the page is hidden. The event is raised before the game is reset, so
// its listeners can still read the session that is ending.
void TableView::ResetOnRemove()
{
    for (auto* seat : { _avatarEnemy.Get(), _avatarPlayer.Get() })
        if (seat)
            seat->Reset();
    OnTableViewRemoved.Raise();
    if (auto* game = GameManager::Instance())
        game->Reset();
    if (auto* storage = StorageManager::Instance())
        storage->SyncRecentlyPlayedPlayers();
    if (auto* sound = SoundManager::Instance())
        sound->StopLoop();
}

// Copies the session's players onto the two seats, choosing the seat by Self() and not by the
// position key. Empty positions are skipped, so a seat whose player is gone keeps its content
// until something resets it. With updateScores false the scores on show stay untouched.
void TableView::UpdatePlayers(bool updateScores)
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    for (const auto& [pos, player] : game->Session().Players) {
        if (!player)
            continue;
        auto* seat = player->Self() ? _avatarPlayer.Get() : _avatarEnemy.Get();
        if (!seat)
            continue;
        seat->SetPlayer(*player);
        if (updateScores)
            seat->UpdateScore(player->Points);
    }
}

// Looks a seat up by the player it currently shows, the enemy's first. Null when neither shows
// that id, which also happens after a seat has been reset, so callers must check.
TableSeat* TableView::GetAvatar(int32_t playerId) const
{
    if (_avatarEnemy && _avatarEnemy->PlayerId() == playerId)
        return _avatarEnemy.Get();
    if (_avatarPlayer && _avatarPlayer->PlayerId() == playerId)
        return _avatarPlayer.Get();
    return nullptr;
}

// ---------------------------------------------------------------- the table's states

void TableView::SetSeats(GameState state)
{
    // Seats are optional scene settings, hence the null checks in each branch. Inactive(false) is
    // the neutral look when nobody is to move; Inactive(true) marks the seat that waits while the
    // other has the turn.
    auto* own = _avatarPlayer.Get();
    auto* enemy = _avatarEnemy.Get();
    const auto neutral = [](TableSeat* seat) {
        if (seat)
            seat->Inactive(false);
    };
    switch (state) {
    case GameState::Unstated:
    case GameState::Starting:
    case GameState::DealingCards:
    case GameState::WinnerScreen:
    case GameState::PostGame:
    case GameState::PostGameOnLeave:
    case GameState::PostGameAfterSync:
    case GameState::BetweenRounds:
    case GameState::NoCardsLeft:
        neutral(own);
        neutral(enemy);
        break;
    case GameState::EnemyTurn:
        if (enemy)
            enemy->Active();
        if (own)
            own->Inactive(true);
        break;
    case GameState::MyTurn:
        if (own)
            own->Active();
        if (enemy)
            enemy->Inactive(true);
        break;
    // Only the enemy's seat is dimmed; the player's own keeps its look until the next state that
    // sets it.
    case GameState::EnemyThrowing:
        if (enemy)
            enemy->Inactive(true);
        break;
    // These states leave both seats as the previous state set them. After MyTurn, for example,
    // MyThrow still shows the player's seat as active.
    case GameState::StackingDeck:
    case GameState::DealingFinished:
    case GameState::EnemyThrow:
    case GameState::MyThrow:
    case GameState::Throwing:
    case GameState::Taking:
        break;
    }
}

void TableView::OnStateChanged(GameState state)
{
    // Seats are marked at once for every state, before any routine starts, so they never wait for
    // a panel's animation.
    SetSeats(state);
    switch (state) {
    case GameState::Unstated:
        HidePostGame();
        SetWaitingOverlay(true);
        _opponentLeftInWinnerScreen = false;
        break;
    case GameState::Starting:
        RunStep(HandleGameStarting(), "HandleGameStarting");
        _opponentLeftInWinnerScreen = false;
        break;
    case GameState::DealingCards:
    case GameState::DealingFinished:
        HidePostGame();
        _opponentLeftInWinnerScreen = false;
        break;
    case GameState::PostGame:
        RunStep(HandlePostGame(), "HandlePostGame");
        break;
    // Both endings share one routine, which shows the panel through ShowEndingLeave instead of the
    // usual Show.
    case GameState::PostGameOnLeave:
    case GameState::PostGameAfterSync:
        RunStep(HandlePostGameOnLeave(), "HandlePostGameOnLeave");
        break;
    default:
        break;
    }
}

void TableView::RunStep(engine::Task<> step, const char* name)
{
    // Finished routines are dropped before the new one is added, so the list holds little more
    // than what still runs, however many rounds are played. Earlier routines are not stopped: a
    // new step may run beside one that is still waiting.
    std::erase_if(_steps, [](engine::RoutineHandle handle) { return !engine::Routines::IsRunning(handle); });
    _steps.push_back(engine::Routines::Start(std::move(step), name));
}

engine::Task<> TableView::HandleGameStarting()
{
    try {
        SetSeats(GameState::Starting);
        // If the panel of the last game is still up, it gets to finish its GameStarted sequence
        // before it is hidden. The new scores are written after that, not while the panel covers
        // the change.
        if (PostGameShown()) {
            co_await _postGame->GameStarted();
            HidePostGame();
        }
        UpdatePlayers(true);
        // Fetched only after the wait, so no pointer taken before the suspension is used after it.
        auto* game = GameManager::Instance();
        if (!game)
            co_return;
        game->CheckGameReady();
        if (auto opponent = game->Opponent())
            engine::Debug::Log("Playing with " + opponent->Name);
        else
            engine::Debug::LogError("Opponent is null!");
        // Cleared again although OnStateChanged already did so: the flag can be set while the
        // panel's sequence is awaited.
        _opponentLeftInWinnerScreen = false;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "HandleGameStarting");
    }
}

engine::Task<> TableView::HandlePostGame()
{
    try {
        if (!_postGame) {
            engine::Debug::LogError("The table page has no post-game panel");
            co_return;
        }
        // The panel's object is activated before Show, which may have to run on an active object.
        _postGame->Owner()->SetActive(true);
        co_await _postGame->Show();
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "HandlePostGame");
    }
}

engine::Task<> TableView::HandlePostGameOnLeave()
{
    try {
        if (!_postGame) {
            engine::Debug::LogError("The table page has no post-game panel");
            co_return;
        }
        _postGame->Owner()->SetActive(true);
        engine::Debug::Log("Post game set to active!!!");
        co_await _postGame->ShowEndingLeave();
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "HandlePostGameOnLeave");
    }
}

// ---------------------------------------------------------------- choices and table events

void TableView::OnPostGameAction(PostGameAction action)
{
    switch (action) {
    // The panel stays up after this choice; HandleGameStarting hides it once the next game starts.
    case PostGameAction::Rematch: LobbyServices::PlayerReady(); break;
    case PostGameAction::Leave: TableServices::Leave(); break;
    case PostGameAction::NewMatch:
        HidePostGame();
        // The lobby is shown before matchmaking is rejoined through it.
        ShowScreen(ViewKey::Lobby);
        TableLobbySeam->RejoinLastMatchMaking();
        break;
    case PostGameAction::ReturnToLobby:
        HidePostGame();
        if (auto* game = GameManager::Instance())
            game->ReturnToLobby();
        break;
    }
}

void TableView::OnLeaveSelected()
{
    // The prompt is only for a game in progress. With no game, no running game or no prompt in the
    // scene, the leave request goes out at once.
    auto* game = GameManager::Instance();
    if (game && game->Session().IsGameRunning && _leavePrompt)
        _leavePrompt->Show();
    else
        TableServices::Leave();
}

void TableView::OnPlayerLeft(int32_t playerId)
{
    auto* game = GameManager::Instance();
    // With no game the state counts as Unstated, so a leaving opponent's seat is emptied straight
    // away.
    const GameState state = game ? game->State() : GameState::Unstated;
    engine::Debug::Log(fmt::format("OnPlayerLeft {}", ToString(state)));
    if (!_avatarEnemy || _avatarEnemy->PlayerId() != playerId)
        return;
    // The winner screen still needs the opponent's seat, so emptying it is put off: the flag is
    // set here and OnEndingAnimationEnded does the reset. In any other state the seat is emptied
    // now.
    if (state == GameState::WinnerScreen) {
        engine::Debug::Log("OpponentLeftInWinnerScreen in WinnerScreenAnimation");
        _opponentLeftInWinnerScreen = true;
        return;
    }
    _avatarEnemy->Reset();
}

void TableView::OnEndingAnimationEnded()
{
    // The animation also ends in games where nobody left; then the opponent's seat must keep its
    // player.
    if (!_opponentLeftInWinnerScreen)
        return;
    _opponentLeftInWinnerScreen = false;
    if (_avatarEnemy)
        _avatarEnemy->Reset();
}

void TableView::OnDeadwoodUpdated(int deadwood, int highest)
{
    const int32_t knockValue = ClaimDeadwood({ deadwood, highest }).KnockValue();
    // Reports that give the same knock value are dropped before the label is touched: values 7, 7,
    // 5 write the text twice.
    if (knockValue == _shownKnockValue)
        return;
    _shownKnockValue = knockValue;
    if (_labelKnockValue)
        _labelKnockValue->SetText(std::to_string(knockValue));
}

void TableView::OnTableSynced()
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    // A sync sets the seats from whose turn it is, without going through SetSeats. If the game is
    // not running, the waiting seat gets the neutral look instead of the dimmed one.
    auto* active = game->MyTurn() ? _avatarPlayer.Get() : _avatarEnemy.Get();
    auto* waiting = game->MyTurn() ? _avatarEnemy.Get() : _avatarPlayer.Get();
    if (active)
        active->Active();
    if (waiting)
        waiting->Inactive(game->Session().IsGameRunning);
    SetWaitingOverlay(game->IsWaitingForPlayers());
}

// ---------------------------------------------------------------- the device

void TableView::OnApplicationFocus(bool focused)
{
    // Focus can return while the page is hidden; then there is no table on show to bring up to
    // date.
    if (focused && Owner()->ActiveInHierarchy())
        OnFocusRegained();
}

void TableView::OnFocusRegained()
{
    try {
        auto* game = GameManager::Instance();
        if (!game)
            return;
        const GameState state = game->State();
        // Throwing and Taking are left out so that a sync does not cut into a card move under way.
        // If the first test fails, an ending animation that was running is cancelled instead; in
        // other states nothing is done.
        if (game->InPlayingState() && state != GameState::Throwing && state != GameState::Taking)
            TableServices::SyncTable();
        else if (game->InAnimationState())
            game->CancelEndingAnimation();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "OnApplicationFocus");
    }
}

// No report goes out from here, so the toast does not claim one did.
void TableView::OnClickDebug()
{
    if (auto* views = ViewManager::Instance())
        views->Toast("Nothing was sent: this build has no test report to send.");
    if (debugButton)
        TimerExtensions::DelayedInteractableIn(debugButton.Get(), DebugButtonPause);
}

// The invitation shortcut is an administrator's tool.
void TableView::Update()
{
    // The key is tested first, so the user is looked up only on frames where it goes down.
    if (!engine::Input::GetKeyDown(engine::KeyCode::A))
        return;
    auto* user = UserManager::Instance();
    if (user && user->IsAdmin)
        ShowScreen(ViewKey::InvitePlayers);
}

// ---------------------------------------------------------------- helpers

void TableView::SetWaitingOverlay(bool active) { Helpers::SetActive(waitingForPlayers.Get(), active); }

void TableView::HidePostGame()
{
    if (_postGame)
        _postGame->Hide();
}

// All three must hold: the panel exists, its object is active along with its parents, and the
// component itself is enabled.
bool TableView::PostGameShown() const { return _postGame && _postGame->Owner()->ActiveInHierarchy() && _postGame->Enabled(); }

}
