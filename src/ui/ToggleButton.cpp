/*
 * Turns button clicks into an on/off state shown by sprite and colour, and lets a group of toggles
 * act as a radio set. A click flips the state, redraws and then raises OnStateChanged, which the
 * group answers by setting all its toggles.
 */
#include "ui/ToggleButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace qb {

void ToggleButton::Awake()
{
    _image = GetComponent<engine::Image>();
    _button = GetComponent<engine::Button>();
}

void ToggleButton::OnEnable()
{
    if (!_button)
        return;
    _click = _button->OnClick.Subscribe([this] {
        _isOn = !_isOn;
        ShowState();
        OnStateChanged.Raise(this, _isOn);
    });
}

void ToggleButton::SetIsOn(bool isOn)
{
    _isOn = isOn;
    ShowState();
}

void ToggleButton::ShowState()
{
    if (!_image)
        return;
    _image->SetSprite(_isOn ? _onSprite : _offSprite);
    _image->SetColor(_isOn ? _onColor : _offColor);
}

void ToggleButtonGroup::Awake()
{
    for (auto* button : GetComponentsInChildren<ToggleButton>())
        _buttons.emplace_back(button);
    if (_buttons.empty())
        engine::Debug::LogWarning("Empty toggle button group, nothing is assigned!");
}

void ToggleButtonGroup::OnEnable()
{
    for (auto& button : _buttons)
        if (button)
            _listeners += button->OnStateChanged.Subscribe([this](ToggleButton* sender, bool) { OnStateChanged(sender); });
}

void ToggleButtonGroup::OnStateChanged(ToggleButton* sender)
{
    // The sender is forced on even when its click turned it off. SetIsOn raises no event, so this
    // loop does not call itself again.
    for (auto& button : _buttons)
        if (button)
            button->SetIsOn(button.Get() == sender);
}

}
