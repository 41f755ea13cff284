#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class Text;
}

namespace qb {

class PointGapHelp;
class TableMenu;

// The strip across the top of the table: the stake, the target score and the point-gap
// multiplier, with the buttons that open the table menu and the point-gap help. Hidden
// for the whole tutorial.
class TableHeader final : public IStartable {
public:
    // Scene settings.
    engine::Handle<engine::Text> textGameCost;
    engine::Handle<engine::Text> textTargetScore;
    engine::Handle<engine::Text> textPointGapMultiplier;
    engine::Handle<engine::Button> buttonMenu;
    engine::Handle<TableMenu> tableMenu;
    engine::Handle<engine::Button> buttonHelpPointGap;
    engine::Handle<PointGapHelp> pointGapPopup;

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
