#pragma once

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
class Text;
}

namespace qb {

// A button whose first label turns grey whenever the button cannot be pressed.
class LabeledButton final : public engine::Button {
public:
    static constexpr engine::Color DisabledTextColor { 0.5f, 0.5f, 0.5f, 1 };
    static constexpr engine::Color EnabledTextColor { 1, 1, 1, 1 };

protected:
    void Awake() override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    engine::Text* _textLabel { nullptr };
};

// Dims the button's first label to half its own opacity when the button's interactable
// flag changes to off, and back when it changes to on.
class LabeledButtonNew final : public IStartable {
protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void Update() override;

private:
    engine::Button* _button { nullptr };
    engine::Text* _textLabel { nullptr };
    bool _isInteractable { false };
    engine::Color _defaultColor;
    engine::Color _disabledColor;
};

// Greys a button's icon and label while it is not interactable, following the button's
// flag from frame to frame.
class MutedButton final : public engine::Component {
public:
    static constexpr engine::Color InteractableLabelColor { 1, 1, 1, 1 };
    static constexpr engine::Color MutedLabelColor { 0.5f, 0.5f, 0.5f, 1 };
    static constexpr float MutedIconAlpha = 0.5f;

    // Scene settings.
    bool hasIcon { true };
    bool hasLabel { true };

    bool IsInteractable() const { return _isInteractable; }
    // The look only: the button itself is unchanged, so the next frame follows its flag again.
    void SetIsInteractable(bool interactable);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyLook();

    engine::CanvasGroup* _iconCanvasGroup { nullptr };
    engine::Text* _label { nullptr };
    engine::Button* _button { nullptr };
    bool _isInteractable { false };
};

}
