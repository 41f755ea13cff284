#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

struct UiDrawCommand;

// How the main camera maps the world onto the screen this frame.
struct WorldView {
    Affine2D worldToScreen;
    float pixelsPerUnit { 1 };
    Rect screen;
};

// Something drawn in the world under the canvases. Renderers draw in ascending
// (sorting layer, sorting order); a SortingGroup above a renderer sorts its whole
// subtree as one entry first. Ties keep scene order. Each renderer owns its material.
class Renderer : public Component {
public:
    int SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { SceneChanges::Assign(_sortingLayer, layer); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { SceneChanges::Assign(_sortingOrder, order); }

    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }

    // The screen-space commands that draw this renderer now.
    virtual void Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const = 0;
    // The world-space rectangle that holds what it draws.
    virtual Rect Bounds() const = 0;

protected:
    void Awake() override;
    // The material's glow and shine, as the renderer draws them.
    void ApplyMaterial(UiDrawCommand& command) const;

private:
    int _sortingLayer { 0 };
    int _sortingOrder { 0 };
    Material _material;
};

// Orders the renderers below it as one entry among the others (a card with its face,
// back and highlights), by its own layer and order.
class SortingGroup final : public Component {
public:
    int SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { SceneChanges::Assign(_sortingLayer, layer); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { SceneChanges::Assign(_sortingOrder, order); }

private:
    int _sortingLayer { 0 };
    int _sortingOrder { 0 };
};

}
