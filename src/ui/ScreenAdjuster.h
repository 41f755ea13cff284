#pragma once

#include "ui/IStartable.h"

namespace engine {
class HorizontalLayoutGroup;
}

namespace qb {

// Pads a horizontal row of controls away from a display cut-out, once, at its start moment.
class ScreenAdjuster : public IStartable {
protected:
    void WhenAwake() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

    engine::HorizontalLayoutGroup* _horizontalLayoutGroup { nullptr };
};

// Left padding = the safe area's left edge, when it is inset.
class LeftScreenAdjuster final : public ScreenAdjuster {
protected:
    void WhenStarted() override;
};

// Right padding = the distance from the safe area's right edge to the screen's.
class RightScreenAdjuster final : public ScreenAdjuster {
protected:
    void WhenStarted() override;
};

}
