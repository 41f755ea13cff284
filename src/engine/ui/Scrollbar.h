#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A bar whose handle marks a position 0..1 (0 at the start of its direction). Dragging
// on it moves the value; a scroll view keeps it in step with its content.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return _value; }
    // Clamped to 0..1; raises OnValueChanged when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The handle's share of the bar, 0..1.
    float Size() const { return _size; }
    void SetSize(float size);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction) { _direction = direction; UpdateHandle(); }

    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* handle) { _handle = handle; UpdateHandle(); }

    Event<float> OnValueChanged;

    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnBeginDrag(PointerEventData& data) override { OnDrag(data); }
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    void UpdateHandle();
    bool Vertical() const { return _direction == Direction::BottomToTop || _direction == Direction::TopToBottom; }
    bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    float _value { 0 };
    float _size { 0.2f };
    Direction _direction { Direction::LeftToRight };
    Handle<RectTransform> _handle;
};

}
