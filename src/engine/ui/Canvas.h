#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"

#include <vector>

namespace engine {

// The root of a UI tree. Root canvases draw in ascending SortingOrder (ties in scene
// order), each over the screen; inside a canvas, children draw after their parent and
// later siblings over earlier ones. A nested canvas draws with its parent unless it
// overrides sorting, in which case it is ordered among the roots by its own order.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { SceneChanges::AssignCanvas(_sortingOrder, order); }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { SceneChanges::AssignCanvas(_overrideSorting, value); }

    // No enabled canvas encloses this one.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Canvas units to screen pixels, from the CanvasScaler of the root canvas (1 without one).
    float ScaleFactor() const;

    // Every enabled canvas on an active object that draws as a group of its own
    // (roots and nested canvases that override sorting), in drawing order.
    static std::vector<Canvas*> DrawingOrder();

protected:
    void Awake() override;

private:
    int _sortingOrder { 0 };
    bool _overrideSorting { false };
};

}
