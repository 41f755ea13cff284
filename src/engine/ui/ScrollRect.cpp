/*
 * Scrolls by moving the content's RectTransform, with the arithmetic done in the viewport's space.
 * ContentBounds and ViewBounds give the two rectangles; Normalized, SetNormalized and ClampOffset
 * compare their edges, and MoveContent turns the resulting offset into world space. Drag, wheel
 * and frame updates finish in Changed, which brings the scrollbars into step and raises
 * OnValueChanged. A scrollbar moved by the user comes back in through SetNormalized.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Tolerance = 0.001f;

float& On(Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float On(const Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }

}

void ScrollRect::Awake()
{
    RectTransform::Of(Owner());
}

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* viewport = _viewport.Get())
        return viewport;
    return GetComponent<RectTransform>();
}

bool ScrollRect::ViewportPoint(Vector2 screen, Vector2& local) const
{
    RectTransform* viewport = Viewport();
    return viewport && viewport->ScreenPointToLocal(screen, local);
}

Rect ScrollRect::ViewBounds() const
{
    RectTransform* viewport = Viewport();
    return viewport ? viewport->GetRect() : Rect {};
}

Rect ScrollRect::ContentBounds() const
{
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    if (!content || !viewport)
        return {};
    Affine2D toViewport = viewport->LocalToWorld();
    if (!toViewport.Invertible())
        return {};
    Rect bounds = (toViewport.Inverse() * content->LocalToWorld()).Bounds(content->GetRect());
    // Content smaller than the view counts as the view's size about its pivot, so a short
    // list stays where its pivot puts it instead of scrolling about inside the view.
    Rect view = ViewBounds();
    Vector2 pivot = content->Pivot();
    if (float excess = view.width - bounds.width; excess > 0) {
        bounds.x -= excess * pivot.x;
        bounds.width = view.width;
    }
    // For example, content 40 high with pivot y 1 in a view 100 high grows 60 downwards and keeps
    // its top edge.
    if (float excess = view.height - bounds.height; excess > 0) {
        bounds.y -= excess * pivot.y;
        bounds.height = view.height;
    }
    return bounds;
}

float ScrollRect::Normalized(Axis axis) const
{
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    float contentSize = On(content.Size(), axis), viewSize = On(view.Size(), axis);
    float contentMin = On(content.Min(), axis), viewMin = On(view.Min(), axis);
    // With nothing to scroll, the division below would be by about zero, so the answer is just one
    // end or the other.
    if (contentSize <= viewSize + Tolerance)
        return viewMin > contentMin + Tolerance ? 1.0f : 0.0f;
    // A view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 position)
{
    SetNormalized(Axis::Horizontal, position.x);
    SetNormalized(Axis::Vertical, position.y);
}

void ScrollRect::SetNormalized(Axis axis, float value)
{
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    float hidden = On(content.Size(), axis) - On(view.Size(), axis);
    // Normalized solved for the content's lower edge: value 0.25 with 200 hidden puts it 50 below
    // the view's. The value is not clamped here; on an enabled axis, LateUpdate pulls an overshoot
    // back.
    float wantedMin = On(view.Min(), axis) - value * hidden;
    Vector2 offset;
    On(offset, axis) = wantedMin - On(content.Min(), axis);
    if (std::abs(On(offset, axis)) <= Tolerance)
        return;
    MoveContent(offset);
    Changed();
}

void ScrollRect::MoveContent(Vector2 offset)
{
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    if (!content || !viewport || (offset.x == 0 && offset.y == 0))
        return;
    Vector2 world = viewport->LocalToWorld().ApplyVector(offset);
    content->SetPosition(content->Position() + Vector3(world));
}

Vector2 ScrollRect::ClampOffset(Vector2 offset) const
{
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    Vector2 result;
    for (Axis axis : { Axis::Horizontal, Axis::Vertical }) {
        if ((axis == Axis::Horizontal && !_horizontal) || (axis == Axis::Vertical && !_vertical))
            continue;
        float min = On(content.Min(), axis) + On(offset, axis);
        float max = On(content.Max(), axis) + On(offset, axis);
        // A negative toMin is a gap at the left or bottom, a positive toMax one at the right or
        // top. Content from 10 to 310 in a view from 0 to 100 gives toMin -10 and moves back by
        // 10. ContentBounds widens short content to the view's size, so closing one gap opens no
        // other.
        float toMin = On(view.Min(), axis) - min;
        float toMax = On(view.Max(), axis) - max;
        if (toMin < -Tolerance)
            On(result, axis) = toMin;
        else if (toMax > Tolerance)
            On(result, axis) = toMax;
    }
    return result;
}

void ScrollRect::ClampContent()
{
    MoveContent(ClampOffset({}));
}

void ScrollRect::Changed()
{
    UpdateScrollbars();
    Vector2 position = NormalizedPosition();
    if (std::abs(position.x - _lastPosition.x) <= Tolerance && std::abs(position.y - _lastPosition.y) <= Tolerance)
        return;
    // Stored before raising, so a listener that moves the content and comes back here compares
    // against the new position.
    _lastPosition = position;
    OnValueChanged.Raise(position);
}

void ScrollRect::UpdateScrollbars()
{
    Rect content = ContentBounds();
    Rect view = ViewBounds();
    if (Scrollbar* bar = _horizontalBar.Get()) {
        bar->SetSize(content.width > 0 ? std::min(1.0f, view.width / content.width) : 1.0f);
        // Set without notifying; otherwise the bar would call SetNormalized and move the content
        // again from here.
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = _verticalBar.Get()) {
        bar->SetSize(content.height > 0 ? std::min(1.0f, view.height / content.height) : 1.0f);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar)
{
    _horizontalBar = bar;
    _horizontalBarListener = bar ? bar->OnValueChanged.Subscribe([this](float value) { SetNormalized(Axis::Horizontal, value); })
                                 : Subscription {};
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar)
{
    _verticalBar = bar;
    _verticalBarListener = bar ? bar->OnValueChanged.Subscribe([this](float value) { SetNormalized(Axis::Vertical, value); })
                               : Subscription {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    // Starts from the press position, not the current one, so the distance covered before the drag
    // began is made up.
    if (!IsActiveAndEnabled() || !_content || !ViewportPoint(data.pressPosition, _pointerStart))
        return;
    _contentStart = _content->Position();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    RectTransform* content = _content.Get();
    Vector2 local;
    if (!_dragging || !content || !ViewportPoint(data.position, local))
        return;
    Vector2 moved = local - _pointerStart;
    if (!_horizontal)
        moved.x = 0;
    if (!_vertical)
        moved.y = 0;
    Vector2 world = Viewport()->LocalToWorld().ApplyVector(moved);
    // Counted from the start of the drag, not added step by step: a pointer 50 past the end must
    // come back those 50 before the content moves again.
    content->SetPosition(_contentStart + Vector3(world));
    ClampContent();
    Changed();
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data)
{
    if (!IsActiveAndEnabled())
        return;
    // A wheel turned up moves the content down, showing what lies above.
    Vector2 delta { data.scrollDelta.x, -data.scrollDelta.y };
    // With one axis enabled, the stronger wheel direction drives it: a scrollDelta of (0, 1) on a
    // horizontal view becomes x = -1.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(delta * _scrollSensitivity);
    ClampContent();
    Changed();
}

void ScrollRect::LateUpdate()
{
    // Content or viewport may have been moved or resized since the last frame, so the edges are
    // checked here too; during a drag OnDrag does it.
    if (!_dragging)
        ClampContent();
    Changed();
}

}
