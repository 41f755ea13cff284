/*
 * Drives the post-game panel from the table model's state changes and passes the player's choice
 * on to the lobby, the table services or the game manager. Showing the panel, and hiding it once a
 * match starts, run as coroutines that hold it through a handle. A second component forwards the
 * end of the ending and post-game animations to the game manager. Both subscribe when enabled and
 * let go when disabled.
 */
#include "table/ending/PostGameTableFlow.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "net/LobbyServices.h"
#include "table/ending/EndingAnimation.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"
#include "ui/ViewManager.h"

namespace qb {

void PostGameTableFlow::OnEnable()
{
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { WhenStateChanged(state); });
    _subscriptions += PostGame::OnActionSelected.Subscribe([this](PostGameAction action) { OnPostGameActionSelected(action); });
}

void PostGameTableFlow::WhenStateChanged(GameState state)
{
    if (!postGame)
        return;
    switch (state) {
    case GameState::PostGame: {
        auto shown = ShowThenReport(postGame, false);
        break;
    }
    case GameState::PostGameOnLeave:
    case GameState::PostGameAfterSync: {
        auto shown = ShowThenReport(postGame, true);
        break;
    }
    case GameState::Starting:
        // Only an active, enabled panel plays its started sequence; one already out of view is
        // left alone.
        if (postGame->Owner()->ActiveInHierarchy() && postGame->Enabled()) {
            auto started = StartedThenHide(postGame);
        }
        break;
    case GameState::Unstated:
    case GameState::DealingCards:
    case GameState::DealingFinished: HidePanel(); break;
    default: break;
    }
}

void PostGameTableFlow::HidePanel()
{
    if (postGame && postGame->Owner()->ActiveSelf())
        postGame->Hide();
}

engine::Task<> PostGameTableFlow::ShowThenReport(engine::Handle<PostGame> panel, bool leave)
{
    // A cancelled sequence ends without a log line; another standard exception is logged here and
    // goes no further.
    try {
        if (leave)
            co_await panel->ShowEndingLeave();
        else
            co_await panel->Show();
    } catch (const engine::OperationCanceled&) {
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at the post-game panel");
    }
}

engine::Task<> PostGameTableFlow::StartedThenHide(engine::Handle<PostGame> panel)
{
    co_await panel->GameStarted();
    // The panel may have been destroyed or hidden while the coroutine was suspended, so the handle
    // and its state are tested again.
    if (panel && panel->Owner()->ActiveInHierarchy() && panel->Enabled())
        panel->Hide();
}

void PostGameTableFlow::OnPostGameActionSelected(PostGameAction action)
{
    switch (action) {
    case PostGameAction::Rematch: LobbyServices::PlayerReady(); break;
    case PostGameAction::Leave: TableServices::Leave(); break;
    case PostGameAction::NewMatch:
        // The panel closes and the lobby opens before matchmaking is rejoined. The seam's default
        // does nothing, so without a registered lobby the choice ends at the lobby view.
        HidePanel();
        if (auto* views = ViewManager::Instance())
            views->Show(ViewKey::Lobby);
        MatchMakingRejoinSeam->RejoinLastMatchMaking();
        break;
    case PostGameAction::ReturnToLobby:
        HidePanel();
        if (auto* game = GameManager::Instance())
            game->ReturnToLobby();
        break;
    }
}

void EndingRelay::OnEnable()
{
    _subscriptions += EndingAnimation::OnAnimationEnded.Subscribe([] {
        if (auto* game = GameManager::Instance())
            game->OnEndingAnimationEnded();
    });
    _subscriptions += PostGame::OnAnimationComplete.Subscribe([] {
        if (auto* game = GameManager::Instance())
            game->OnPostGameAnimationComplete();
    });
}

}
