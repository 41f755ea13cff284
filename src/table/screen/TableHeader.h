#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class Text;
}

namespace qb {

class TableMenu;

// The strip across the top of the table: the stake, the target score and the point-gap
// multiplier, with the button that opens the table menu. Hidden for the whole tutorial.
class TableHeader final : public IStartable {
public:
    // Scene settings.
    engine::Handle<engine::Text> textGameCost;
    engine::Handle<engine::Text> textTargetScore;
    engine::Handle<engine::Text> textPointGapMultiplier;
    engine::Handle<engine::Button> buttonMenu;
    engine::Handle<TableMenu> tableMenu;

    void FillSettings();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

}
