#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"

namespace engine {

// Clips what is below it to its rectangle, like RectMask2D; the renderer has no stencil,
// so a round mask sprite clips as its bounding rectangle. Without ShowMaskGraphic the
// mask's own graphic is not drawn (it still takes pointer hits).
class Mask final : public Component {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { SceneChanges::AssignCanvas(_showMaskGraphic, value); }

private:
    bool _showMaskGraphic { true };
};

}
