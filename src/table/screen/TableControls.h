#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "table/model/EndingRequestData.h"
#include "table/model/GameState.h"
#include "table/model/SortingHelper.h"
#include "ui/IStartable.h"

#include <optional>

namespace engine {
class Button;
}

namespace qb {

// The buttons that act on the hand: Pass, Knock, Gin and Sort. It decides when Pass,
// Knock and Gin show and turns the clicks into the table's requests; the knock or gin
// claim it sends is the one place where the client builds an EndingRequestData. It
// listens for its whole life, also while its object is inactive.
class TableControls final : public IStartable {
public:
    static constexpr int KnockLimit = 10;
    static constexpr double ClaimDelay = 0.25;

    // Scene settings.
    engine::Handle<engine::Button> buttonPass;
    engine::Handle<engine::Button> buttonKnock;
    engine::Handle<engine::Button> buttonGin;
    engine::Handle<engine::Button> buttonSort;

    void InitializeActionButtons();
    static void ToggleButton(engine::Button* button, bool visible);
    // The claim of a sorted hand, or none (logged) when no card can be the thrown one.
    static std::optional<EndingRequestData> FormKnockGinData(SortingResult result);

    void HandleClickPass();
    void HandleClickKnock();
    void HandleClickGin();
    void HandleClickSort();

protected:
    void WhenAwake() override;
    void WhenStarted() override { InitializeActionButtons(); }
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void OnDestroy() override;

private:
    void OnDeadwoodUpdated(int deadwood, int highest);
    void OnBeforeStateChanged(GameState previous);
    void UpdatePassButton();
    void SetInteractable(bool interactable);
    engine::Task<> SendClaim(engine::Button* button, bool gin);
    static void SendOrDrop(const std::optional<EndingRequestData>& claim, bool gin);
    static bool MovesHeld();

    engine::RoutineHandle _claim;
    engine::SubscriptionSet _subscriptions;
};

// Shows the sort button while a hand is on the table page, hides it around deals and
// hand ends. It listens for its whole life.
class SortButton final : public IStartable {
public:
    bool IsVisible() const { return _isVisible; }
    bool InTableView() const { return _inTableView; }
    void Show();
    void Hide(bool forced = false);

protected:
    void WhenAwake() override;
    void WhenStarted() override { Hide(); }
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void OnDestroy() override { _subscriptions.Reset(); }

private:
    void OnStateChanged(GameState state);
    void OnTableSynced();

    bool _isVisible { true };
    bool _inTableView { false };
    engine::SubscriptionSet _subscriptions;
};

}
