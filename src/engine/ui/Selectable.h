#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Tints of the target graphic per state (multiplied with its colour when drawn).
struct ColorBlock {
    Color normal { 1, 1, 1, 1 };
    Color highlighted { 0.96f, 0.96f, 0.96f, 1 };
    Color pressed { 0.78f, 0.78f, 0.78f, 1 };
    Color selected { 0.96f, 0.96f, 0.96f, 1 };
    Color disabled { 0.78f, 0.78f, 0.78f, 0.5f };
};

// Base of the controls: the interactable flag, the visual state (normal, pressed,
// disabled) and its transition on a target graphic. A control is interactable when its
// own flag is set and every enclosing canvas group allows interaction.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler, public IDeselectHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;

    SelectionState CurrentState() const { return _state; }

    // The graphic tinted by state; the Image on the same object unless set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    ColorBlock Colors;
    bool UseColorTint { true };

    // Raised after every visual state change, with the new state.
    Event<SelectionState> OnStateChanged;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Canvas groups may change interactability without telling the control.
    void LateUpdate() override;

    // Applies a state's look; subclasses that restyle labels override it and call the base.
    virtual void DoStateTransition(SelectionState state, bool instant);

    bool IsPressed() const { return _pressed; }
    void RefreshState(bool instant = false);

private:
    SelectionState ComputeState() const;

    bool _interactable { true };
    bool _pressed { false };
    SelectionState _state { SelectionState::Normal };
    bool _stateApplied { false };
    Handle<Graphic> _targetGraphic;
};

}
