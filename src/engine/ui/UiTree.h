#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {

class Graphic;
class GameObject;

// A graphic as the canvas sees it this frame, with what its ancestors do to it.
struct UiGraphicEntry {
    Graphic* graphic { nullptr };
    Rect clip;                 // the screen, narrowed by enclosing masks
    float groupAlpha { 1 };    // enclosing canvas groups' alphas multiplied
    bool raycastable { true }; // no enclosing canvas group lets raycasts through
    bool visible { true };     // false for a mask's hidden own graphic
};

// Walks every canvas in drawing order. The renderer draws what it yields front to back
// and pointer hit tests read it back to front, so both agree on what is on top.
class UiTree final {
public:
    // Active, enabled graphics of active canvases, first drawn first.
    static std::vector<UiGraphicEntry> GraphicsInDrawingOrder();
    // Lays out every canvas, then describes what to draw on the current screen.
    static UiDrawList BuildDrawList();
    // The graphics under a screen point that accept raycasts, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // The screen rectangle an object's masks leave visible.
    static Rect ClipOf(const GameObject* object);
};

}
