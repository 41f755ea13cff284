#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <vector>

namespace engine {
class Button;
}

namespace qb {

// A two-state image button: a click flips it and raises OnStateChanged; IsOn set from
// code only changes the look.
class ToggleButton final : public engine::Component {
public:
    // Scene settings.
    engine::SpritePtr _offSprite;
    engine::SpritePtr _onSprite;
    // The colour shown with each state, for toggles drawn without sprites.
    engine::Color _offColor { 1, 1, 1, 1 };
    engine::Color _onColor { 1, 1, 1, 1 };

    engine::Event<ToggleButton*, bool> OnStateChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);

protected:
    void Awake() override;
    void Start() override { ShowState(); }
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    void ShowState();

    engine::Image* _image { nullptr };
    engine::Button* _button { nullptr };
    bool _isOn { false };
    engine::Subscription _click;
};

// Keeps exactly one of its toggles on: the one that changed last, even when its click
// switched it off.
class ToggleButtonGroup final : public engine::Component {
public:
    size_t Count() const { return _buttons.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void OnStateChanged(ToggleButton* sender);

    std::vector<engine::Handle<ToggleButton>> _buttons;
    engine::SubscriptionSet _listeners;
};

}
