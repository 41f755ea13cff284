/*
 * Computes child positions and sizes from plain numbers, one axis at a time for rows and columns
 * and in both axes at once for grids. Along and Across both pass each item through Effective
 * first, as do the totals, so measuring and placing follow the same control and expansion rules.
 * The grid functions all take their column count from GridColumns, which keeps the measured size
 * and the cell positions in agreement. Nothing is stored between calls.
 */
#include "engine/ui/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

LayoutSizes LayoutMath::Effective(const Item& item, const LayoutAxis& axis)
{
    // An uncontrolled child counts with its current size as both minimum and preferred, so it can
    // neither shrink nor grow; only its slot can, through forceExpand.
    LayoutSizes sizes = axis.controlSize ? item.sizes : LayoutSizes { item.current, item.current, 0 };
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    if (axis.forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

LayoutTotals LayoutMath::TotalsAlong(const std::vector<Item>& items, const LayoutAxis& axis)
{
    LayoutTotals totals;
    for (const auto& item : items) {
        auto sizes = Effective(item, axis);
        totals.min += sizes.min;
        totals.preferred += sizes.preferred;
        totals.flexible += sizes.flexible;
    }
    // The empty case is split off because size() - 1 is unsigned and would wrap to a huge number.
    // Three items with spacing 10 give 20.
    float gaps = items.empty() ? 0 : axis.spacing * float(items.size() - 1);
    float padding = axis.paddingStart + axis.paddingEnd;
    totals.min += padding + gaps;
    totals.preferred += padding + gaps;
    return totals;
}

LayoutTotals LayoutMath::TotalsAcross(const std::vector<Item>& items, const LayoutAxis& axis)
{
    LayoutTotals totals;
    for (const auto& item : items) {
        auto sizes = Effective(item, axis);
        // Across the direction the children overlap in extent, so the largest one decides and
        // spacing plays no part.
        totals.min = std::max(totals.min, sizes.min);
        totals.preferred = std::max(totals.preferred, sizes.preferred);
        totals.flexible = std::max(totals.flexible, sizes.flexible);
    }
    float padding = axis.paddingStart + axis.paddingEnd;
    totals.min += padding;
    totals.preferred += padding;
    return totals;
}

std::vector<LayoutSlot> LayoutMath::Along(const std::vector<Item>& items, float containerSize, const LayoutAxis& axis)
{
    auto totals = TotalsAlong(items, axis);
    float position = axis.paddingStart;
    float flexibleShare = 0;
    // The preferred total already contains padding and gaps, so the surplus is purely free room.
    float surplus = containerSize - totals.preferred;
    if (surplus > 0) {
        // With no flexible child the whole block moves by its alignment: a surplus of 40 at 0.5
        // starts it 20 further in. Otherwise the flexible children use up the surplus and nothing
        // is left to align.
        if (totals.flexible == 0)
            position += surplus * axis.alignment;
        else
            flexibleShare = surplus / totals.flexible;
    }
    // Short of room, every child shrinks from its preferred towards its minimum size alike.
    float minToPreferred = 1;
    // Equal totals would divide by zero, and then each child's two sizes match anyway. With totals
    // 100 and 200 in a container of 150 the factor is 0.5, so a child of 20 to 60 gets 40. Below
    // the minimum total it stays 0 and the children run past the container.
    if (totals.preferred != totals.min)
        minToPreferred = std::clamp((containerSize - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);

    std::vector<LayoutSlot> slots;
    slots.reserve(items.size());
    for (const auto& item : items) {
        auto sizes = Effective(item, axis);
        float size = sizes.min + (sizes.preferred - sizes.min) * minToPreferred + sizes.flexible * flexibleShare;
        if (axis.controlSize)
            slots.push_back({ position, size });
        else
            slots.push_back({ position + (size - item.current) * axis.alignment, item.current });
        // Advances by the slot's size, not the child's, so an uncontrolled child in an expanded
        // slot still leaves the next one in its proper place.
        position += size + axis.spacing;
    }
    return slots;
}

std::vector<LayoutSlot> LayoutMath::Across(const std::vector<Item>& items, float containerSize, const LayoutAxis& axis)
{
    float inner = containerSize - axis.paddingStart - axis.paddingEnd;
    std::vector<LayoutSlot> slots;
    slots.reserve(items.size());
    for (const auto& item : items) {
        auto sizes = Effective(item, axis);
        float upper = sizes.flexible > 0 ? std::max(containerSize, sizes.min) : sizes.preferred;
        // A flexible child fills the inner size; another stops at its preferred size. The minimum
        // wins over both, and the inner max keeps the bounds in the order std::clamp requires.
        float space = std::clamp(inner, sizes.min, std::max(sizes.min, upper));
        // For inner 200, a space of 80 and alignment 0.5 the child starts 60 past the padding. A
        // minimum larger than the inner size makes this shift negative.
        float start = axis.paddingStart + (inner - space) * axis.alignment;
        if (axis.controlSize)
            slots.push_back({ start, space });
        else
            slots.push_back({ start + (space - item.current) * axis.alignment, item.current });
    }
    return slots;
}

// The result is at least 1 in every branch, which lets the callers divide by it.
int LayoutMath::GridColumns(int count, float containerWidth, const Grid& grid)
{
    if (count <= 0)
        return 1;
    switch (grid.constraint) {
    case GridConstraint::FixedColumnCount:
        return std::max(1, grid.constraintCount);
    case GridConstraint::FixedRowCount: {
        int rows = std::max(1, grid.constraintCount);
        // Rounds up: 7 cells in 3 rows need 3 columns. As cells fill row by row, the count is an
        // upper limit: 5 cells with 4 rows asked for get 2 columns and so only 3 rows.
        return std::max(1, (count + rows - 1) / rows);
    }
    case GridConstraint::Flexible:
        break;
    }
    float inner = containerWidth - grid.paddingLeft - grid.paddingRight;
    float step = grid.cellSize.x + grid.spacing.x;
    // A row of n cells has n - 1 gaps, so one gap is added before dividing by the step. Width 320
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3; the small extra keeps float error from
    // turning an exact fit into 2. A step of zero or less puts all cells in one row.
    int fit = step > 0 ? int(std::floor((inner + grid.spacing.x + 0.001f) / step)) : count;
    return std::clamp(fit, 1, count);
}

Vector2 LayoutMath::GridPreferredSize(int count, float containerWidth, const Grid& grid)
{
    int columns = GridColumns(count, containerWidth, grid);
    int rows = count <= 0 ? 0 : (count + columns - 1) / columns;
    auto span = [](int n, float cell, float gap) { return n <= 0 ? 0.0f : float(n) * cell + float(n - 1) * gap; };
    // A fixed column count is measured in full even if there are fewer cells than columns. With no
    // cells only the padding remains.
    return { grid.paddingLeft + grid.paddingRight + span(count <= 0 ? 0 : columns, grid.cellSize.x, grid.spacing.x),
        grid.paddingTop + grid.paddingBottom + span(rows, grid.cellSize.y, grid.spacing.y) };
}

std::vector<Vector2> LayoutMath::GridCells(int count, Vector2 containerSize, const Grid& grid)
{
    std::vector<Vector2> cells;
    if (count <= 0)
        return cells;
    int columns = GridColumns(count, containerSize.x, grid);
    Vector2 needed = GridPreferredSize(count, containerSize.x, grid);
    Vector2 surplus = containerSize - needed;
    // The grid is aligned as one block, so a part-filled last row still begins at the first
    // column. If the grid is larger than the container the surplus is negative and alignment moves
    // the start back.
    Vector2 start { grid.paddingLeft + surplus.x * grid.alignment.x, grid.paddingTop + surplus.y * grid.alignment.y };
    cells.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        int column = i % columns;
        int row = i / columns;
        cells.push_back({ start.x + float(column) * (grid.cellSize.x + grid.spacing.x),
            start.y + float(row) * (grid.cellSize.y + grid.spacing.y) });
    }
    return cells;
}

}
