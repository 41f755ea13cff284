#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "table/model/GameState.h"

namespace engine {
class Button;
class Text;
}

namespace qb {

// A debug panel for the table scene: the table's current and previous state, and which
// of its test buttons make sense now. The buttons themselves do nothing.
class TableTestControls final : public engine::Component {
public:
    struct Widgets {
        engine::Handle<engine::Button> buttonTestEnemyPass;
        engine::Handle<engine::Button> buttonTestEnemyTakeOpen;
        engine::Handle<engine::Button> buttonTestEnemyTakeDeck;
        engine::Handle<engine::Button> buttonTestEnemyThrow;
        engine::Handle<engine::Text> labelCurrentState;
        engine::Handle<engine::Text> labelPrevState;
        engine::Handle<engine::Button> buttonTestServerJoin;
        engine::Handle<engine::Button> buttonTestServerStart;
        engine::Handle<engine::Button> buttonTestServerReset;
    };

    // Scene wiring.
    void SetWidgets(Widgets widgets) { _widgets = std::move(widgets); }

    void OnGameStateChanged(GameState state);
    // Asks the server for the table as it stands.
    void SyncTable();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Widgets _widgets;
    engine::SubscriptionSet _subscriptions;
};

}
