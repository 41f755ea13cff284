/*
 * Flips toggles and keeps the members of a group exclusive. A change enters through Toggle::Set,
 * which stores the value, lets an active group correct it and switch the others off, then updates
 * the checkmark and raises the event. Toggle and group find each other through handles, and
 * SetGroup and OnDestroy keep both sides in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* previous = _group.Get())
        previous->UnregisterToggle(*this);
    _group = group;
    if (group) {
        group->RegisterToggle(*this);
        // A toggle that is inactive or disabled joins without disturbing the others; OnEnable
        // settles the group later.
        if (_isOn && IsActiveAndEnabled())
            group->NotifyToggleOn(*this);
    }
}

void Toggle::SetCheckmark(Graphic* graphic)
{
    _checkmark = graphic;
    ShowCheckmark();
}

void Toggle::ShowCheckmark()
{
    if (Graphic* checkmark = _checkmark.Get())
        checkmark->SetEnabled(_isOn);
}

void Toggle::Set(bool on, bool notify)
{
    if (_isOn == on)
        return;
    _isOn = on;
    ToggleGroup* group = _group.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last toggle of a group that must keep one on cannot be switched off.
        if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            // Switching off the only toggle that is on leaves AnyTogglesOn false, so the value
            // goes back to true here. When another toggle is on, the new value stands.
            _isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowCheckmark();
    if (notify)
        OnValueChanged.Raise(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowCheckmark();
    if (ToggleGroup* group = _group.Get(); group && _isOn)
        group->NotifyToggleOn(*this);
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* group = _group.Get())
        group->UnregisterToggle(*this);
}

// Builds a separate list, so listeners that register or unregister toggles do not disturb a loop
// over it.
std::vector<Toggle*> ToggleGroup::Members() const
{
    std::vector<Toggle*> members;
    for (const auto& handle : _toggles)
        if (Toggle* toggle = handle.Get())
            members.push_back(toggle);
    return members;
}

bool ToggleGroup::AnyTogglesOn() const
{
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    auto members = Members();
    std::erase_if(members, [](Toggle* toggle) { return !toggle->IsOn(); });
    return members;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    bool allow = _allowSwitchOff;
    // Without this, Set would turn the last toggle straight back on.
    _allowSwitchOff = true;
    for (Toggle* toggle : Members())
        toggle->Set(false, notify);
    _allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    for (Toggle* other : Members())
        if (other != &toggle && other->IsOn()) {
            // Written directly, not through Set, so the group's rule is not run again for each
            // toggle. In a call from Set, these listeners hear false before the new toggle's own
            // event.
            other->_isOn = false;
            other->ShowCheckmark();
            if (notify)
                other->OnValueChanged.Raise(false);
        }
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    auto members = Members();
    if (std::find(members.begin(), members.end(), &toggle) == members.end())
        _toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    // Also sweeps out handles whose toggle is gone.
    std::erase_if(_toggles, [&](const Handle<Toggle>& handle) { return !handle || handle.Get() == &toggle; });
}

}
