#pragma once

#include "engine/Math.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {

class BoxCollider2D;
class Camera;
class GameObject;
class Renderer;

// The world as the main camera sees it: renderers in drawing order and the colliders
// under a screen point, top-most first, both by the same sorting so that what is drawn
// on top is what the pointer reaches. Objects under a canvas are left to the canvas.
class WorldScene final {
public:
    // Active, enabled renderers, first drawn first.
    static std::vector<Renderer*> RenderersInDrawingOrder();
    // Appends what the world draws to the list and sets its background; nothing without a main camera.
    static void AppendDrawCommands(UiDrawList& list);
    // Active, enabled colliders under the screen point, top-most first.
    static std::vector<BoxCollider2D*> CollidersAt(Vector2 screenPoint);
    // The object of the top-most collider under the point: only those that receive over
    // the canvas when overCanvasOnly is set. None without a main camera.
    static GameObject* TopObjectAt(Vector2 screenPoint, bool overCanvasOnly);

    // The world, then every canvas over it: what one frame shows.
    static UiDrawList BuildFrame();
    // The world's part of a frame alone: the screen's size, the background and the world's commands.
    static UiDrawList BuildWorld();
    // A frame of a world's part built before, with every canvas over it as they are now.
    static UiDrawList BuildFrame(const UiDrawList& world);
};

}
