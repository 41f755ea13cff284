/*
 * Measures and places the children of row, column and grid groups, one axis at a time. Sizes
 * reports what a group asks for and Arrange positions the children; both start from
 * LaidOutChildren, so they agree on which children count. LayoutMath works out the slots and
 * PlaceChild writes them to each RectTransform. A grid's height depends on its current width, so
 * the horizontal axis has to be settled before the vertical one is measured.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The rebuilder is handed this object's address, so the destructor has to withdraw it.
LayoutGroup::LayoutGroup() { LayoutRebuilder::Track(this); }

LayoutGroup::~LayoutGroup() { LayoutRebuilder::Untrack(this); }

void LayoutGroup::Awake()
{
    RectTransform::Of(Owner());
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const
{
    std::vector<RectTransform*> children;
    GameObject* object = Owner();
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        // Looks at the child's own flag, not the hierarchy's, so a group under an inactive parent
        // still counts its children.
        if (!child->ActiveSelf())
            continue;
        auto* element = child->GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->IgnoreLayout())
            continue;
        if (auto* rect = child->GetComponent<RectTransform>())
            children.push_back(rect);
    }
    return children;
}

// Takes an offset from the parent's left or top edge and changes only the given axis, so the
// horizontal and vertical passes do not undo each other.
void LayoutGroup::PlaceChild(RectTransform& child, Axis axis, float offset, float size, bool setSize)
{
    int index = int(axis);
    Vector2 anchorMin = child.AnchorMin();
    Vector2 anchorMax = child.AnchorMax();
    Vector2 sizeDelta = child.SizeDelta();
    Vector2 position = child.AnchoredPosition();
    Vector2 pivot = child.Pivot();
    if (index == 0) {
        // With both anchors on the left edge, sizeDelta is the width itself and no longer depends
        // on the parent's width.
        anchorMin.x = anchorMax.x = 0;
        if (setSize)
            sizeDelta.x = size;
        // The position is that of the pivot: offset 20, width 100 and pivot 0.5 give 70.
        position.x = offset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = 1;
        if (setSize)
            sizeDelta.y = size;
        // Offsets grow downwards but y grows upwards, hence the signs: offset 10, height 40 and
        // pivot 0.5 give -30.
        position.y = -offset - size * (1 - pivot.y);
    }
    child.SetAnchors(anchorMin, anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(position);
}

LayoutAxis HorizontalOrVerticalLayoutGroup::AxisSettings(Axis axis) const
{
    const Padding& padding = GetPadding();
    Vector2 alignment = AnchorFractions(ChildAlignment());
    bool horizontal = axis == Axis::Horizontal;
    return {
        .paddingStart = horizontal ? padding.left : padding.top,
        .paddingEnd = horizontal ? padding.right : padding.bottom,
        .spacing = _spacing,
        .alignment = horizontal ? alignment.x : alignment.y,
        .controlSize = horizontal ? _controlWidth : _controlHeight,
        .forceExpand = horizontal ? _expandWidth : _expandHeight,
    };
}

std::vector<LayoutMath::Item> HorizontalOrVerticalLayoutGroup::Items(const std::vector<RectTransform*>& children, Axis axis) const
{
    std::vector<LayoutMath::Item> items;
    items.reserve(children.size());
    for (auto* child : children) {
        float current = axis == Axis::Horizontal ? child->Size().x : child->Size().y;
        items.push_back({ LayoutRebuilder::SizesOf(*child, axis), current });
    }
    return items;
}

LayoutTotals HorizontalOrVerticalLayoutGroup::Sizes(Axis axis) const
{
    auto items = Items(LaidOutChildren(), axis);
    return axis == _direction ? LayoutMath::TotalsAlong(items, AxisSettings(axis)) : LayoutMath::TotalsAcross(items, AxisSettings(axis));
}

void HorizontalOrVerticalLayoutGroup::Arrange(Axis axis)
{
    auto children = LaidOutChildren();
    // Reversed before the items are built, so that children, items and slots share the same index
    // below.
    if (_reverse)
        std::reverse(children.begin(), children.end());
    auto settings = AxisSettings(axis);
    auto items = Items(children, axis);
    Vector2 size = GetComponent<RectTransform>()->Size();
    float available = axis == Axis::Horizontal ? size.x : size.y;
    auto slots = axis == _direction ? LayoutMath::Along(items, available, settings) : LayoutMath::Across(items, available, settings);
    for (size_t i = 0; i < children.size(); ++i)
        PlaceChild(*children[i], axis, slots[i].offset, slots[i].size, settings.controlSize);
}

LayoutMath::Grid GridLayoutGroup::Settings() const
{
    const Padding& padding = GetPadding();
    return { .cellSize = _cellSize, .spacing = _spacing, .paddingLeft = padding.left, .paddingRight = padding.right,
        .paddingTop = padding.top, .paddingBottom = padding.bottom, .alignment = AnchorFractions(ChildAlignment()),
        .constraint = _constraint, .constraintCount = _constraintCount };
}

LayoutTotals GridLayoutGroup::Sizes(Axis axis) const
{
    int count = int(LaidOutChildren().size());
    auto grid = Settings();
    if (axis == Axis::Horizontal) {
        // A flexible grid asks for a roughly square shape: 10 children give a root of about 3.16,
        // so 4 columns. An empty one still counts 1 column.
        int columns = _constraint == Constraint::Flexible ? std::max(1, int(std::ceil(std::sqrt(float(count)))))
                                                          : LayoutMath::GridColumns(count, 0, grid);
        // There is one gap fewer than columns: 4 columns of 50 with spacing 5 take 215 plus
        // padding. The max keeps zero columns from adding a negative gap.
        float width = grid.paddingLeft + grid.paddingRight + float(columns) * _cellSize.x + float(std::max(0, columns - 1)) * _spacing.x;
        float minimum = grid.paddingLeft + grid.paddingRight + _cellSize.x;
        // A flexible grid can shrink to a single column by wrapping; a constrained one cannot give
        // up columns, so its minimum equals its preferred width.
        return { _constraint == Constraint::Flexible ? minimum : width, width, 0 };
    }
    float height = LayoutMath::GridPreferredSize(count, GetComponent<RectTransform>()->Size().x, grid).y;
    return { height, height, 0 };
}

void GridLayoutGroup::Arrange(Axis axis)
{
    auto children = LaidOutChildren();
    // Cell positions need both dimensions, so they are worked out in full on each pass and only
    // one coordinate is used.
    auto cells = LayoutMath::GridCells(int(children.size()), GetComponent<RectTransform>()->Size(), Settings());
    for (size_t i = 0; i < children.size(); ++i) {
        // Cells set the child's size in both passes, whatever size the child asks for.
        if (axis == Axis::Horizontal)
            PlaceChild(*children[i], axis, cells[i].x, _cellSize.x, true);
        else
            PlaceChild(*children[i], axis, cells[i].y, _cellSize.y, true);
    }
}

}
