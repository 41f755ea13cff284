#pragma once

#include "engine/Math.h"

#include <vector>

namespace engine {

// What a child asks of a layout along one axis.
struct LayoutSizes {
    float min { 0 };
    float preferred { 0 };
    float flexible { 0 };
};

// Where a layout puts a child along one axis: the offset of its near edge from the
// container's start edge (left, or top for the vertical axis) and its size.
struct LayoutSlot {
    float offset { 0 };
    float size { 0 };
    bool operator==(const LayoutSlot&) const = default;
};

// One axis of a layout group's settings. Alignment is 0 at the start edge, 1 at the far one.
struct LayoutAxis {
    float paddingStart { 0 };
    float paddingEnd { 0 };
    float spacing { 0 };
    float alignment { 0 };
    bool controlSize { false };
    bool forceExpand { false };
};

struct LayoutTotals {
    float min { 0 };
    float preferred { 0 };
    float flexible { 0 };
};

// The arithmetic of the horizontal, vertical and grid layout groups, free of the object tree.
// A child whose size the group does not control keeps `current` and is aligned in its slot.
class LayoutMath final {
public:
    struct Item {
        LayoutSizes sizes;
        float current { 0 };
    };

    // Children laid one after another (the group's own direction).
    static std::vector<LayoutSlot> Along(const std::vector<Item>& items, float containerSize, const LayoutAxis& axis);
    // Children side by side across the group's direction, each filling the inner size as far as it may.
    static std::vector<LayoutSlot> Across(const std::vector<Item>& items, float containerSize, const LayoutAxis& axis);

    static LayoutTotals TotalsAlong(const std::vector<Item>& items, const LayoutAxis& axis);
    static LayoutTotals TotalsAcross(const std::vector<Item>& items, const LayoutAxis& axis);

    // Grid cells, row by row from the upper-left corner. Offsets are of each cell's upper-left
    // corner from the container's upper-left corner, x rightwards and y downwards.
    enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Grid {
        Vector2 cellSize { 100, 100 };
        Vector2 spacing { 0, 0 };
        float paddingLeft { 0 }, paddingRight { 0 }, paddingTop { 0 }, paddingBottom { 0 };
        Vector2 alignment { 0, 0 };
        GridConstraint constraint { GridConstraint::Flexible };
        int constraintCount { 2 };
    };
    static int GridColumns(int count, float containerWidth, const Grid& grid);
    static std::vector<Vector2> GridCells(int count, Vector2 containerSize, const Grid& grid);
    // The width and height a grid of `count` cells needs, laid out in `containerWidth`.
    static Vector2 GridPreferredSize(int count, float containerWidth, const Grid& grid);

    // The sizes a child reports once the group's control and expansion rules are applied.
    static LayoutSizes Effective(const Item& item, const LayoutAxis& axis);
};

}
