/*
 * Connects a button's click to a sound or to the opening of a screen. Both components look up
 * their button on waking, subscribe while enabled and do nothing without a button.
 */
#include "ui/ViewButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/SoundManager.h"
#include "ui/ViewManager.h"

namespace qb {

void SoundButton::Awake() { _button = GetComponent<engine::Button>(); }

void SoundButton::OnEnable()
{
    if (!_button)
        return;
    _click = _button->OnClick.Subscribe([this] {
        if (auto* sound = SoundManager::Instance())
            sound->PlaySound(_soundToPlay, 1);
    });
}

void ViewButton::WhenAwake() { _button = GetComponent<engine::Button>(); }

void ViewButton::WhenEnabled()
{
    if (!_button)
        return;
    // The key is read at click time, so changing viewKey later needs no new subscription.
    _click = _button->OnClick.Subscribe([this] {
        if (viewKey == ViewKey::Unassigned)
            return;
        if (auto* navigator = ViewManager::Instance())
            navigator->Show(viewKey, {}, true);
    });
}

}
