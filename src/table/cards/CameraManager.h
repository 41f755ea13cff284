#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "table/model/GameState.h"

#include <array>

namespace engine {
class VirtualCamera;
}

namespace qb {

enum class CameraState : int32_t { Default = 0, Zoomed = 1, Throwing = 2 };

// Switches the table's view between its three camera set-ups: the default view, the
// throwing view while a knock or gin card flies and the zoomed view of the reveal.
// Screens narrower than landscapeTargetRatio see more of the table; a window that
// changes shape while the table shows is followed.
class CameraManager final : public engine::Component {
public:
    // How much each set-up's lens widens on a narrow screen (world units of half height).
    static constexpr float NarrowScreenWidening = 2;

    engine::VirtualCamera* vCamDefault { nullptr };
    engine::VirtualCamera* vCamZoomed { nullptr };
    engine::VirtualCamera* vCamThrowing { nullptr };
    float landscapeTargetRatio { 1.7f };

    CameraState CurrentState() const { return _currentState; }
    void SetCurrentState(CameraState state);

protected:
    void Awake() override;
    void Start() override { SetCurrentState(CameraState::Default); }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    void FollowAspect();
    void SetCameras();
    void OnStateChanged(GameState state);

    CameraState _currentState { CameraState::Default };
    // The set-ups' lens sizes as the scene gives them, before any widening.
    std::array<float, 3> _sceneLensSizes {};
    float _followedAspect { 0 };
    engine::SubscriptionSet _subscriptions;
};

}
