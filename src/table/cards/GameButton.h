#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/WorldText.h"
#include "engine/ui/EventHandlers.h"
#include "ui/IStartable.h"

#include <memory>

namespace engine {
class SpriteRenderer;
}

namespace qb {

// Whether a canvas element (a popup, a touch blocker) lies under the pointer.
bool IsPointerOverCanvas(const engine::PointerEventData& data);

// What the table's sprite buttons share: an up and a down picture on the object's sprite
// renderer, the interactable flag and the override of the over-the-canvas test. A touch
// that lands on a canvas element lying over the table is blocked unless the override is set.
class TableSpriteButton : public IStartable,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerClickHandler {
public:
    engine::Event<> OnClick;

    void SetSprites(std::shared_ptr<const engine::Sprite> up, std::shared_ptr<const engine::Sprite> down);
    bool Interactable() const { return _isInteractable; }
    // Only stores the flag; the picture stays as it is.
    void SetInteractable(bool value) { _isInteractable = value; }
    bool OverridePointerOverUi() const { return _overridePointerOverUi; }
    void SetOverridePointerOverUi(bool value);

protected:
    void WhenAwake() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}

    bool Blocked(const engine::PointerEventData& data) const;
    void ShowSprite(bool up);
    // Plays the click sound, then raises OnClick.
    void Clicked();

    std::shared_ptr<const engine::Sprite> upSprite;
    std::shared_ptr<const engine::Sprite> downSprite;
    engine::SpriteRenderer* _spriteRenderer { nullptr };
    bool _isInteractable { true };
    bool _overridePointerOverUi { false };
};

// A sprite button: logs every touch it takes while not interactable.
class GameButton final : public TableSpriteButton {
public:
    // The up look (true) or the down look (false).
    void ToggleState(bool up) { ShowSprite(up); }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    void WhenStarted() override { ToggleState(true); }
    void WhenAddedToScene() override { ToggleState(true); }

private:
    // A press (down look) or its release (up look).
    void Touched(const engine::PointerEventData& data, bool up);
};

// A sprite button with an up and a down label besides its pictures, which pops in from
// nothing to its first scale whenever it is shown; it ignores touches silently while not
// interactable.
class GameButtonLabeled final : public TableSpriteButton {
public:
    static constexpr float PopInSeconds = 0.5f;

    // Either may be none.
    void SetLabels(engine::WorldText* up, engine::WorldText* down);
    void ToggleState(bool up);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    void WhenStarted() override;
    void WhenAddedToScene() override;

private:
    engine::Handle<engine::WorldText> upLabel;
    engine::Handle<engine::WorldText> downLabel;
    engine::Vector3 _startingScale { 1, 1, 1 };
    engine::Tween _popIn;
};

}
