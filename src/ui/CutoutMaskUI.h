#pragma once

#include "engine/ui/Image.h"

namespace qb {

// An image drawn everywhere but inside its mask shape: the renderer leaves the shape's
// ellipse out, so an overlay shows the scene behind through a hole.
class CutoutMaskUI final : public engine::Image {
public:
    void SetMaskShape(engine::RectTransform* shape) { SetCutoutShape(shape); }
};

}
