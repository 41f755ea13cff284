/*
 * Turns pointer events on world-space sprites into button presses. The shared base swaps the up
 * and down sprites, ignores touches that fall on the canvas unless told otherwise, and answers a
 * click with a sound and OnClick. GameButton and GameButtonLabeled add their own handling of
 * press, release and click on top of it; the labelled one also swaps two texts and pops in when
 * added to the scene.
 */
#include "table/cards/GameButton.h"

#include "engine/BoxCollider2D.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/WorldText.h"
#include "engine/ui/EventSystem.h"
#include "foundation/SoundManager.h"

namespace qb {

namespace {

constexpr const char* NotInteractable = "Button is not interactable!";

}

// One canvas hit under the pointer is enough; which element was hit does not matter.
bool IsPointerOverCanvas(const engine::PointerEventData& data)
{
    return !engine::EventSystem::RaycastAll(data.position).empty();
}

// ---------------------------------------------------------------- shared

void TableSpriteButton::SetSprites(std::shared_ptr<const engine::Sprite> up, std::shared_ptr<const engine::Sprite> down)
{
    upSprite = std::move(up);
    downSprite = std::move(down);
}

// The engine hides the world from a touch over the canvas unless the collider asks for it.
void TableSpriteButton::SetOverridePointerOverUi(bool value)
{
    // Two gates have to agree: the flag opens Blocked, and the collider setting lets the engine
    // deliver the touch in the first place.
    _overridePointerOverUi = value;
    if (auto* collider = GetComponent<engine::BoxCollider2D>())
        collider->SetReceivesOverCanvas(value);
}

void TableSpriteButton::WhenAwake()
{
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

bool TableSpriteButton::Blocked(const engine::PointerEventData& data) const
{
    // With the override set, the canvas raycast is skipped altogether.
    return !_overridePointerOverUi && IsPointerOverCanvas(data);
}

void TableSpriteButton::ShowSprite(bool up)
{
    // Before WhenAwake has found the renderer, or on an object without one, this does nothing.
    if (_spriteRenderer)
        _spriteRenderer->SetSprite(up ? upSprite : downSprite);
}

void TableSpriteButton::Clicked()
{
    // The sound is optional: without a sound manager OnClick is still raised.
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Click, 1);
    OnClick.Raise();
}

// ---------------------------------------------------------------- GameButton

void GameButton::OnPointerDown(engine::PointerEventData& data) { Touched(data, false); }

void GameButton::OnPointerUp(engine::PointerEventData& data) { Touched(data, true); }

// Serves both press and release; up is false for a press and true for a release, and goes straight
// to ToggleState.
void GameButton::Touched(const engine::PointerEventData& data, bool up)
{
    if (Blocked(data))
        return;
    if (_isInteractable)
        ToggleState(up);
    else
        engine::Debug::Log(NotInteractable);
}

void GameButton::OnPointerClick(engine::PointerEventData& data)
{
    if (Blocked(data))
        return;
    if (!_isInteractable) {
        engine::Debug::Log(NotInteractable);
        return;
    }
    Clicked();
}

// ---------------------------------------------------------------- GameButtonLabeled

void GameButtonLabeled::SetLabels(engine::WorldText* up, engine::WorldText* down)
{
    upLabel = up;
    downLabel = down;
}

void GameButtonLabeled::WhenStarted()
{
    // WhenAddedToScene grows the button to this scale, so it must be read while the transform has
    // its normal size, not in the middle of a pop-in.
    _startingScale = engine::Transform::Of(Owner())->LocalScale();
    ToggleState(true);
}

void GameButtonLabeled::WhenAddedToScene()
{
    ToggleState(true);
    auto* transform = engine::Transform::Of(Owner());
    // A pop-in still running would write the same scale as the new one, so it ends before the
    // scale is set to zero.
    _popIn.Kill();
    transform->SetLocalScale({ 0, 0, 0 });
    auto scale = engine::TransformProperties::LocalScale(transform);
    _popIn = engine::Tweens::To(scale.get, scale.set, _startingScale, PopInSeconds).SetEase(engine::Ease::OutExpo).SetLink(Owner());
}

void GameButtonLabeled::ToggleState(bool up)
{
    ShowSprite(up);
    // Exactly one label shows at a time: up activates the first and hides the second. A label that
    // no longer exists is skipped.
    if (auto* label = upLabel.Get())
        label->Owner()->SetActive(up);
    if (auto* label = downLabel.Get())
        label->Owner()->SetActive(!up);
}

void GameButtonLabeled::OnPointerDown(engine::PointerEventData& data)
{
    if (!Blocked(data) && _isInteractable)
        ToggleState(false);
}

void GameButtonLabeled::OnPointerUp(engine::PointerEventData& data)
{
    if (!Blocked(data) && _isInteractable)
        ToggleState(true);
}

void GameButtonLabeled::OnPointerClick(engine::PointerEventData& data)
{
    // Here it is the covered click that gets logged, while a click on a disabled button is dropped
    // silently.
    if (Blocked(data)) {
        engine::Debug::Log("Some object is over game object! Cannot fire OnClickEvent");
        return;
    }
    if (_isInteractable)
        Clicked();
}

}
