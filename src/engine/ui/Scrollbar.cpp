/*
 * Keeps a value and a handle share within 0..1 and lays the handle out by its anchors alone, so it
 * follows a resized bar. Drags go through SetValue and notify, while SetValueWithoutNotify moves
 * the handle silently.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace engine {

void Scrollbar::SetSize(float size)
{
    _size = std::clamp(size, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::Set(float value, bool notify)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == _value)
        return;
    _value = value;
    UpdateHandle();
    if (notify)
        OnValueChanged.Raise(_value);
}

void Scrollbar::UpdateHandle()
{
    RectTransform* handle = _handle.Get();
    if (!handle)
        return;
    // The handle travels over what its size leaves free: size 0.2 and value 0.5 give 0.8 * 0.5 =
    // 0.4, so anchors 0.4 to 0.6.
    float start = (1 - _size) * (Reversed() ? 1 - _value : _value);
    Vector2 min = handle->AnchorMin();
    Vector2 max = handle->AnchorMax();
    if (Vertical()) {
        min = { 0, start };
        max = { 1, start + _size };
    } else {
        min = { start, 0 };
        max = { start + _size, 1 };
    }
    handle->SetAnchors(min, max);
    handle->SetSizeDelta({ 0, 0 });
    handle->SetAnchoredPosition({ 0, 0 });
}

void Scrollbar::OnDrag(PointerEventData& data)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    auto* rect = GetComponent<RectTransform>();
    Vector2 local;
    if (!rect->ScreenPointToLocal(data.position, local))
        return;
    Rect bounds = rect->GetRect();
    float span = (Vertical() ? bounds.height : bounds.width) * (1 - _size);
    if (span <= 0)
        return;
    // The handle's centre follows the pointer.
    float along = Vertical() ? local.y - bounds.y : local.x - bounds.x;
    float handleHalf = (Vertical() ? bounds.height : bounds.width) * _size / 2;
    // On a bar 200 long with size 0.2, a pointer at 100 gives (100 - 20) / 160 = 0.5; SetValue
    // clamps any overshoot.
    float value = (along - handleHalf) / span;
    SetValue(Reversed() ? 1 - value : value);
}

}
