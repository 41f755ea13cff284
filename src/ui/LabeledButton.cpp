/*
 * Keeps the look of a button's children in step with whether it can be pressed. LabeledButton is
 * the button itself and recolours on its own state transitions. LabeledButtonNew and MutedButton
 * sit beside a button and compare its flag with a remembered copy in Update, touching the look
 * only when the two differ.
 */
#include "ui/LabeledButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace qb {

namespace {

// The first component of the type below the object, not counting the object itself.
template <class T>
T* FirstAmongChildren(const engine::Component& owner)
{
    // The search also returns components on the owner's own object, which must not be taken for
    // the label or icon.
    for (T* found : owner.GetComponentsInChildren<T>(true))
        if (found->Owner() != owner.Owner())
            return found;
    return nullptr;
}

}

void LabeledButton::Awake()
{
    Button::Awake();
    _textLabel = FirstAmongChildren<engine::Text>(*this);
}

void LabeledButton::DoStateTransition(engine::SelectionState state, bool instant)
{
    Button::DoStateTransition(state, instant);
    if (!_textLabel)
        return;
    bool disabled = state == engine::SelectionState::Disabled || !IsInteractable();
    _textLabel->SetColor(disabled ? DisabledTextColor : EnabledTextColor);
}

void LabeledButtonNew::WhenAwake()
{
    _button = GetComponent<engine::Button>();
    _textLabel = FirstAmongChildren<engine::Text>(*this);
}

void LabeledButtonNew::WhenStarted()
{
    if (!_button || !_textLabel)
        return;
    // Only remembered here: a button that starts off keeps its label's colour until the flag
    // changes.
    _isInteractable = _button->Interactable();
    _defaultColor = _textLabel->GetColor();
    // Alpha becomes 0.5 whatever it was, so an opaque label drops from 1 to 0.5.
    _disabledColor = { _defaultColor.r, _defaultColor.g, _defaultColor.b, 0.5f };
}

void LabeledButtonNew::Update()
{
    if (!_button || !_textLabel || _button->Interactable() == _isInteractable)
        return;
    _isInteractable = _button->Interactable();
    _textLabel->SetColor(_isInteractable ? _defaultColor : _disabledColor);
}

void MutedButton::Awake()
{
    _button = GetComponent<engine::Button>();
    if (hasIcon) {
        _iconCanvasGroup = FirstAmongChildren<engine::CanvasGroup>(*this);
        if (!_iconCanvasGroup)
            engine::Debug::LogError("Icon should have canvas group!");
    }
    if (hasLabel)
        _label = FirstAmongChildren<engine::Text>(*this);
}

void MutedButton::Start()
{
    if (_button)
        _isInteractable = _button->Interactable();
    // Applied without a comparison, as _isInteractable also begins false and Update would see no
    // change for a button that starts off.
    ApplyLook();
}

void MutedButton::SetIsInteractable(bool interactable)
{
    if (interactable == _isInteractable)
        return;
    _isInteractable = interactable;
    ApplyLook();
}

void MutedButton::Update()
{
    if (_button && _button->Interactable() != _isInteractable) {
        _isInteractable = _button->Interactable();
        ApplyLook();
    }
}

void MutedButton::ApplyLook()
{
    if (hasIcon && _iconCanvasGroup)
        _iconCanvasGroup->SetAlpha(_isInteractable ? 1 : MutedIconAlpha);
    if (hasLabel && _label)
        _label->SetColor(_isInteractable ? InteractableLabelColor : MutedLabelColor);
}

}
