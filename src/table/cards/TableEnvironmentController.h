#pragma once

#include "engine/Event.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace qb {

// The table's dress: the decoration of the saloon it belongs to (decoration i for the
// saloon with id i + 1) and the joker mark at tables that play with jokers.
class TableEnvironmentController final : public IStartable {
public:
    std::vector<engine::GameObject*> saloonGraphics;
    engine::GameObject* jokerIcon { nullptr };

    // The table screen calls it when it is shown.
    void Refresh();

protected:
    void WhenAwake() override { }
    void WhenStarted() override { }
    void WhenAddedToScene() override { Refresh(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

}
