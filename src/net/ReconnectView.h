#pragma once

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "ui/View.h"

#include <cstdint>

namespace engine {
class CanvasGroup;
class GameObject;
}

namespace qb {

// Shown while a lost connection is being restored: it fades in, tries to reconnect at
// once and then every 3 s, and on restore sends the device check and closes.
class ReconnectView final : public View {
public:
    static constexpr double ReconnectIntervalInSeconds = 3;

    // Scene reference, set by the builder.
    engine::CanvasGroup* modal { nullptr };

    void Initialize() override {}
    void Reopened() override {}

    void TryReconnecting();
    void OnConnectionRestored();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> SetUp();
    engine::Task<> CheckConnectionStatus(engine::CancellationToken token);
    void StopRetrying();

    engine::RoutineHandle _retryRoutine;
    // Counts set-ups and closings, so a fade that ends after the screen closed or
    // reopened starts no routine.
    uint64_t _setUpGeneration { 0 };
    engine::Subscription _restoredSubscription;
};

ReconnectView* BuildReconnectView(engine::GameObject* canvas);

}
