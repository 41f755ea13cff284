/*
 * Holds the settings of the layout groups and the interface through which LayoutRebuilder drives
 * them. SizesOf asks a group for its totals with Sizes, and a layout pass calls Arrange for the
 * width first and for the height later, so the vertical call can build on widths already set.
 * Every setter hands its field and the new value to SceneChanges::AssignCanvas instead of writing
 * the field itself, and a new setting should go the same way. The horizontal and vertical groups
 * share one class and differ only in the direction given to its constructor.
 */
#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

struct Padding {
    float left { 0 };
    float right { 0 };
    float top { 0 };
    float bottom { 0 };
    bool operator==(const Padding&) const = default;
};

// Places the active children of its object (those without LayoutElement::IgnoreLayout).
// Layouts are applied before every drawn frame and every pointer event, or at once by
// LayoutRebuilder::ForceRebuild. Children it places are anchored at its upper-left corner.
class LayoutGroup : public Component {
public:
    LayoutGroup();
    ~LayoutGroup() override;
    // A derived group gets no default copy either, because its base cannot be copied.
    LayoutGroup(const LayoutGroup&) = delete;
    LayoutGroup& operator=(const LayoutGroup&) = delete;

    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding) { SceneChanges::AssignCanvas(_padding, padding); }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { SceneChanges::AssignCanvas(_childAlignment, alignment); }

    // What the group needs along an axis to hold its children.
    virtual LayoutTotals Sizes(Axis axis) const = 0;
    // Positions (and, where it controls them, sizes) the children along an axis.
    virtual void Arrange(Axis axis) = 0;

    std::vector<RectTransform*> LaidOutChildren() const;

protected:
    void Awake() override;
    static void PlaceChild(RectTransform& child, Axis axis, float offset, float size, bool setSize);

private:
    Padding _padding;
    TextAnchor _childAlignment { TextAnchor::UpperLeft };
};

// The shared rules of the horizontal and vertical groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SceneChanges::AssignCanvas(_spacing, spacing); }
    bool ChildControlWidth() const { return _controlWidth; }
    bool ChildControlHeight() const { return _controlHeight; }
    bool ChildForceExpandWidth() const { return _expandWidth; }
    bool ChildForceExpandHeight() const { return _expandHeight; }
    void SetChildControlWidth(bool value) { SceneChanges::AssignCanvas(_controlWidth, value); }
    void SetChildControlHeight(bool value) { SceneChanges::AssignCanvas(_controlHeight, value); }
    void SetChildForceExpandWidth(bool value) { SceneChanges::AssignCanvas(_expandWidth, value); }
    void SetChildForceExpandHeight(bool value) { SceneChanges::AssignCanvas(_expandHeight, value); }
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool value) { SceneChanges::AssignCanvas(_reverse, value); }

    LayoutTotals Sizes(Axis axis) const override;
    void Arrange(Axis axis) override;

protected:
    // The direction is set once here and has no setter, so a group cannot turn from a row into a
    // column after it is built.
    explicit HorizontalOrVerticalLayoutGroup(Axis direction) : _direction(direction) {}

private:
    LayoutAxis AxisSettings(Axis axis) const;
    std::vector<LayoutMath::Item> Items(const std::vector<RectTransform*>& children, Axis axis) const;

    Axis _direction;
    float _spacing { 0 };
    // LayoutMath gives a controlled child the size it works out; with control off the child keeps
    // its current size and is only aligned within its slot.
    bool _controlWidth { true };
    bool _controlHeight { true };
    // Expansion raises a child's flexible size to at least 1. Two controlled children with
    // preferred width 100 and no flexible size, in 300 without padding or spacing, share the
    // surplus of 100 and become 150 wide each.
    bool _expandWidth { true };
    bool _expandHeight { true };
    bool _reverse { false };
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) {}
};

// Equal cells, row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
public:
    using Constraint = LayoutMath::GridConstraint;

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { SceneChanges::AssignCanvas(_cellSize, size); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { SceneChanges::AssignCanvas(_spacing, spacing); }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { SceneChanges::AssignCanvas(_constraint, constraint); }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count) { SceneChanges::AssignCanvas(_constraintCount, count); }

    // Under the Flexible constraint LayoutMath derives the columns from the container's width, and
    // the rows from the columns, so the height a grid needs is settled only once its width is.
    LayoutTotals Sizes(Axis axis) const override;
    void Arrange(Axis axis) override;

private:
    LayoutMath::Grid Settings() const;

    Vector2 _cellSize { 100, 100 };
    Vector2 _spacing { 0, 0 };
    Constraint _constraint { Constraint::Flexible };
    // Has no effect while the constraint is Flexible. Values below 1 are stored as given and count
    // as 1 in LayoutMath::GridColumns.
    int _constraintCount { 2 };
};

}
