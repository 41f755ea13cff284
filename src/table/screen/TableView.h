#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "table/model/GameState.h"
#include "table/screen/PostGamePanel.h"
#include "ui/ToastView.h"
#include "ui/View.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
class Button;
class Text;
}

namespace qb {

class FullScreenCutoutAnimation;
class TableControls;
class TableHeader;
class TableInformer;
class TableLeavePrompt;
class TableSeat;
class WaitingForPlayers;

// The table page: the screen of the one two-seat table. It owns the widgets that stand
// on the table besides the cards, follows the table model's events to set them, turns
// the post-game choices and the menu's leave into requests, keeps the ping running
// while a table is shown and resynchronises the table when the application comes back.
class TableView final : public View {
public:
    static inline engine::Event<> OnTableViewAdded;
    static inline engine::Event<> OnTableViewRemoved;

    static constexpr int DebugButtonPause = 3;

    void Initialize() override;
    void Reopened() override {}

    void UpdatePlayers(bool updateScores);
    TableSeat* GetAvatar(int32_t playerId) const;

    bool OpponentLeftInWinnerScreen() const { return _opponentLeftInWinnerScreen; }
    void SetOpponentLeftInWinnerScreen(bool value) { _opponentLeftInWinnerScreen = value; }

    // Scene settings, given while the page is built.
    engine::Handle<engine::Text> _labelKnockValue;
    engine::Handle<TableSeat> _avatarPlayer;
    engine::Handle<TableSeat> _avatarEnemy;
    engine::Handle<TableControls> tableControls;
    engine::Handle<PostGamePanel> _postGame;
    engine::Handle<TableLeavePrompt> _leavePrompt;
    engine::Handle<TableHeader> tableHeader;
    engine::Handle<FullScreenCutoutAnimation> fullScreenCutoutAnimation;
    engine::Handle<TableInformer> tableInformer;
    engine::Handle<WaitingForPlayers> waitingForPlayers;
    engine::Handle<engine::Button> debugButton;
    // The cards' world under the page, active exactly while the page is.
    engine::Handle<engine::GameObject> tableWorld;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    void OnAddedToScene();
    void ClearAllCards();
    void ResetAvatars();
    void ResetOnRemove();
    void Subscribe();

    void OnStateChanged(GameState state);
    void SetSeats(GameState state);
    engine::Task<> HandleGameStarting();
    engine::Task<> HandlePostGame();
    engine::Task<> HandlePostGameOnLeave();
    void RunStep(engine::Task<> step, const char* name);

    void OnPostGameAction(PostGameAction action);
    void OnLeaveSelected();
    void OnPlayerLeft(int32_t playerId);
    void OnEndingAnimationEnded();
    void OnDeadwoodUpdated(int deadwood, int highest);
    void OnTableSynced();
    void OnFocusRegained();
    void OnClickDebug();

    void SetWaitingOverlay(bool active);
    static void RestToastsAt(ToastView::Rest rest);
    void HidePostGame();
    bool PostGameShown() const;

    bool _opponentLeftInWinnerScreen { false };
    // The knock value last written; starts at a value no hand can give, so the first
    // report is always written and the label is never stale.
    int32_t _shownKnockValue { std::numeric_limits<int32_t>::min() };
    std::vector<engine::RoutineHandle> _steps;
    engine::SubscriptionSet _subscriptions;
};

}
