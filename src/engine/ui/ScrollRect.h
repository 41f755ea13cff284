#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scrollbar;

// A scroll view: the content moves inside the viewport (its own rectangle unless one is
// set, normally with a RectMask2D) by dragging or the mouse wheel, and stays within it:
// the content never leaves a gap at an edge it could cover. Normalized positions are
// 0..1: 0 at the left or the bottom, 1 at the right or the top.
class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetHorizontal(bool value) { _horizontal = value; }
    void SetVertical(bool value) { _vertical = value; }
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Vector2 NormalizedPosition() const { return { HorizontalNormalizedPosition(), VerticalNormalizedPosition() }; }
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return Normalized(Axis::Horizontal); }
    float VerticalNormalizedPosition() const { return Normalized(Axis::Vertical); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalized(Axis::Horizontal, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalized(Axis::Vertical, value); }

    // The content's rectangle and the viewport's, both in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    Scrollbar* HorizontalScrollbar() const { return _horizontalBar.Get(); }
    Scrollbar* VerticalScrollbar() const { return _verticalBar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    bool IsDragging() const { return _dragging; }
    // Moves the content so it covers the viewport where it can; called after every move.
    void ClampContent();

    // The normalized position after every movement of the content.
    Event<Vector2> OnValueChanged;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float Normalized(Axis axis) const;
    void SetNormalized(Axis axis, float value);
    // Moves the content by a vector in viewport space; no change, no event.
    void MoveContent(Vector2 offset);
    Vector2 ClampOffset(Vector2 offset) const;
    void Changed();
    void UpdateScrollbars();
    bool ViewportPoint(Vector2 screen, Vector2& local) const;

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    Handle<Scrollbar> _horizontalBar;
    Handle<Scrollbar> _verticalBar;
    Subscription _horizontalBarListener;
    Subscription _verticalBarListener;
    bool _horizontal { true };
    bool _vertical { true };
    float _scrollSensitivity { 1 };
    bool _dragging { false };
    Vector2 _pointerStart;
    Vector3 _contentStart;
    Vector2 _lastPosition { -1, -1 };
};

}
