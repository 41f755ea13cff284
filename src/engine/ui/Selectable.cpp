/*
 * Keeps a control's look in step with its own flag, its canvas groups and the pointer. Pointer
 * events, enabling, SetInteractable and LateUpdate all lead to RefreshState, which recomputes the
 * state and goes on to the tint and OnStateChanged only if that state is not yet applied.
 * ComputeState yields Disabled, Pressed or Normal; the other two tints serve callers that pass
 * those states to DoStateTransition themselves.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake()
{
    RectTransform::Of(Owner());
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* graphic = _targetGraphic.Get())
        return graphic;
    return GetComponent<Image>();
}

void Selectable::SetInteractable(bool interactable)
{
    if (_interactable == interactable)
        return;
    _interactable = interactable;
    if (!_interactable && EventSystem::CurrentSelected() == Owner())
        EventSystem::SetSelected(nullptr);
    RefreshState();
}

bool Selectable::IsInteractable() const
{
    return _interactable && CanvasGroup::AllowsInteraction(Owner());
}

SelectionState Selectable::ComputeState() const
{
    // Disabled outranks Pressed. The press is remembered, so a control enabled again before the
    // pointer is released shows Pressed.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (_pressed)
        return SelectionState::Pressed;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant)
{
    SelectionState state = ComputeState();
    // _state starts as Normal, so comparing states alone would skip the first refresh;
    // _stateApplied forces one after each enable.
    if (_stateApplied && state == _state)
        return;
    _state = state;
    _stateApplied = true;
    DoStateTransition(state, instant);
    OnStateChanged.Raise(state);
}

void Selectable::DoStateTransition(SelectionState state, bool)
{
    Graphic* graphic = TargetGraphic();
    if (!UseColorTint || !graphic)
        return;
    switch (state) {
    case SelectionState::Normal: graphic->SetTint(Colors.normal); break;
    case SelectionState::Highlighted: graphic->SetTint(Colors.highlighted); break;
    case SelectionState::Pressed: graphic->SetTint(Colors.pressed); break;
    case SelectionState::Selected: graphic->SetTint(Colors.selected); break;
    case SelectionState::Disabled: graphic->SetTint(Colors.disabled); break;
    }
}

void Selectable::OnEnable()
{
    RefreshState(true);
}

void Selectable::OnDisable()
{
    _pressed = false;
    // The tint is reset below without touching _state, so the next OnEnable must apply the state
    // afresh.
    _stateApplied = false;
    if (Graphic* graphic = TargetGraphic(); graphic && UseColorTint)
        graphic->SetTint(Colors.normal);
}

void Selectable::LateUpdate()
{
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    _pressed = true;
    EventSystem::SetSelected(Owner());
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    _pressed = false;
    RefreshState();
}

}
