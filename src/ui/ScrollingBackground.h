#pragma once

#include "engine/Component.h"

namespace engine {
class RawImage;
}

namespace qb {

// A tiled picture that drifts: its texture rectangle moves by (x, y) texture units per
// second of game time and keeps its size. The texture must repeat.
class ScrollingBackground final : public engine::Component {
public:
    engine::RawImage* img { nullptr };
    float x { 0 };
    float y { 0 };

protected:
    void Update() override;
};

}
