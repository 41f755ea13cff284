#pragma once

#include "engine/Component.h"

namespace engine {
class CanvasScaler;
}

namespace qb {

// Picks at its start, and again whenever the screen changes shape, how the canvas scales
// to the screen's aspect ratio: up to 1.77 the whole reference resolution stays on
// screen; wider screens match the height.
class CanvasScalerAdapter final : public engine::Component {
public:
    static constexpr float MaxLandscapeRatio = 1.77f;

protected:
    void Awake() override;
    void Start() override { FollowAspect(); }
    void Update() override;

private:
    void FollowAspect();

    engine::CanvasScaler* _canvasScaler { nullptr };
    float _followedRatio { 0 };
};

}
