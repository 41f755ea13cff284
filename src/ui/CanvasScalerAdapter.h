#pragma once

#include "engine/Component.h"

namespace engine {
class CanvasScaler;
}

namespace qb {

// Picks once, at its start moment, how the canvas scales to the screen's aspect ratio:
// up to 1.77 the whole reference resolution stays on screen; wider screens match the height.
class CanvasScalerAdapter final : public engine::Component {
public:
    static constexpr float MaxLandscapeRatio = 1.77f;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::CanvasScaler* _canvasScaler { nullptr };
};

}
