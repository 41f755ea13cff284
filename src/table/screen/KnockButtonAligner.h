#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/EventHandlers.h"
#include "ui/IStartable.h"

namespace engine {
class Text;
class WorldText;
}

namespace qb {

// Moves the knock value's text on the knock button with the button's pressed look: down
// by the pressed offset while the button is held, back when it is let go.
class KnockButtonAligner final : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // Scene settings.
    float _pressedYOffset { -6 };
    engine::Handle<engine::Text> _textKnockValue;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Start() override;

private:
    void MoveText(engine::Vector2 position);

    engine::Vector2 _defaultPosition;
    engine::Vector2 _pressedPosition;
};

// The same for a knock button standing on the table's world: the value's world text
// moves with the press and is back in place each time the button shows.
class KnockButtonAligner3D final : public IStartable, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // Scene settings.
    float _pressedYOffset { -0.06f };
    engine::Handle<engine::WorldText> _textKnockValue;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override { MoveText(_defaultPosition); }
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    void MoveText(engine::Vector3 position);

    engine::Vector3 _defaultPosition;
    engine::Vector3 _pressedPosition;
};

}
