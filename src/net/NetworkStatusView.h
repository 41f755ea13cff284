#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
class GameObject;
}

namespace qb {

// A strip that fades in with a disconnected icon when the device loses network
// reachability, and shows a connected icon for 2 s before fading out when it returns.
class NetworkStatusView final : public IStartable {
public:
    // Scene references, set by the builder.
    engine::CanvasGroup* modal { nullptr };
    engine::CanvasGroup* iconConnected { nullptr };
    engine::CanvasGroup* iconDisconnected { nullptr };

    engine::Task<> NetworkLost();
    engine::Task<> NetworkRestored();

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _networkSubscriptions.Reset(); }

private:
    void HideIcons();

    engine::SubscriptionSet _networkSubscriptions;
};

NetworkStatusView* BuildNetworkStatusView(engine::GameObject* canvas);

}
