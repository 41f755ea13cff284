/*
 * Drives the table's light effects with tweens. Apart from the card shine, which runs for as long
 * as it is enabled, the effects follow game and turn events subscribed to on enabling. The turn
 * effects ask TurnSeat which side to point at, then stop the tweens on their target before
 * starting new ones, so that two never write the same value. The glow and the spotlight must read
 * their start colour before the sprite is made transparent, or they would later be restored to an
 * invisible colour.
 */
#include "table/screen/TableLighting.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "ui/UiTweens.h"

#include <numbers>

namespace qb {

using engine::Color;
using engine::Ease;

namespace {

constexpr Color Transparent { 0, 0, 0, 0 };

bool InPlayingState()
{
    auto* game = GameManager::Instance();
    return game && game->InPlayingState();
}

void SetColour(engine::SpriteRenderer* sprite, Color colour)
{
    if (sprite)
        sprite->SetColor(colour);
}

// Needs a sprite that is not null, which Wave checks first. Setting the sprite as the target is
// what lets Wave cancel this tween through KillTarget.
engine::Tween ColourTo(engine::SpriteRenderer* sprite, Color end, float duration)
{
    return engine::Tweens::To([sprite] { return sprite->GetColor(); }, [sprite](Color colour) { sprite->SetColor(colour); }, end, duration)
        .SetTarget(sprite)
        .SetLink(sprite);
}

}

// Without a game the answer is seat 1, the same as when it is not the player's turn.
int TurnSeat()
{
    auto* game = GameManager::Instance();
    return game && game->MyTurn() ? 0 : 1;
}

// ---------------------------------------------------------------- turn glow

void TableTurnGlow::WhenAwake() { _spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void TableTurnGlow::WhenStarted()
{
    if (_spriteRenderer)
        _startColor = _spriteRenderer->GetColor();
}

void TableTurnGlow::WhenAddedToScene() { SetColour(_spriteRenderer.Get(), Transparent); }

void TableTurnGlow::WhenEnabled()
{
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] { Turn(TurnSeat()); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

// The state passed in is ignored and the GameManager is asked instead. The colour is restored
// before Turn, since Turn may return early and never touches colour.
void TableTurnGlow::OnStateChanged(GameState)
{
    if (!InPlayingState()) {
        SetColour(_spriteRenderer.Get(), Transparent);
        return;
    }
    SetColour(_spriteRenderer.Get(), _startColor);
    Turn(TurnSeat());
}

void TableTurnGlow::Turn(int seat)
{
    // Skips a repeated seat so that state changes within one turn do not replay the pop. _pos
    // starts at -1, so the first call with 0 or 1 gets through.
    if (seat == _pos)
        return;
    _pos = seat;
    auto* transform = engine::Transform::Of(Owner());
    engine::Tweens::KillTarget(transform);
    // The glow shrinks to nothing before it moves, so it is not seen sliding across the table; it
    // then grows at the new seat. If the anchor is missing it grows where it stands.
    transform->SetLocalScale({ 0, 0, 0 });
    if (auto* anchor = (seat == 0 ? pos0 : pos1).Get())
        transform->SetPosition(anchor->Position());
    engine::Tweens::To(engine::TransformProperties::LocalScale(transform).get,
        engine::TransformProperties::LocalScale(transform).set, seat == 0 ? scale0 : scale1, DurationScale)
        .SetEase(Ease::OutBack)
        .SetTarget(transform)
        .SetLink(transform);
}

// ---------------------------------------------------------------- turn arrow

void TableTurnArrow::WhenEnabled()
{
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] { Turn(TurnSeat()); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState) {
        if (InPlayingState())
            Turn(TurnSeat());
    });
}

// A seat other than 0 or 1 stops the current swing and leaves the arrow at the angle it had
// reached.
void TableTurnArrow::Turn(int seat)
{
    auto* transform = arrow.Get();
    if (!transform)
        return;
    engine::Tweens::KillTarget(transform);
    if (seat != 0 && seat != 1)
        return;
    engine::Tweens::Rotate(engine::TransformProperties::LocalEulerAngles(transform), seat == 1 ? pos1rotation : pos0rotation, 1)
        .SetEase(Ease::InOutBack);
}

// ---------------------------------------------------------------- spotlight

void TableTurnSpotlight::WhenAwake() { _spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void TableTurnSpotlight::WhenStarted()
{
    if (_spriteRenderer)
        _startColor = _spriteRenderer->GetColor();
}

void TableTurnSpotlight::WhenAddedToScene() { SetColour(_spriteRenderer.Get(), Transparent); }

void TableTurnSpotlight::WhenEnabled()
{
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] { Turn(TurnSeat()); });
    // Outside play the sprite is hidden by colour alone, so the object stays active and keeps
    // receiving the events that bring it back.
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState) {
        if (!InPlayingState()) {
            SetColour(_spriteRenderer.Get(), Transparent);
            return;
        }
        SetColour(_spriteRenderer.Get(), _startColor);
        Turn(TurnSeat());
    });
}

// Starts two tweens side by side: the turn takes one second, while the resize is done after a
// quarter of it. Both are stopped together by the KillTarget at the top on the next call.
void TableTurnSpotlight::Turn(int seat)
{
    auto* transform = engine::Transform::Of(Owner());
    engine::Tweens::KillTarget(transform);
    if (seat != 0 && seat != 1)
        return;
    engine::Tweens::Rotate(engine::TransformProperties::LocalEulerAngles(transform), seat == 1 ? pos1rotation : pos0rotation, 1)
        .SetEase(Ease::OutCirc);
    const auto scale = engine::TransformProperties::LocalScale(transform);
    engine::Tweens::To(scale.get, scale.set, seat == 1 ? pos1scale : pos0scale, 0.25f)
        .SetEase(Ease::OutCirc)
        .SetTarget(transform)
        .SetLink(transform);
}

// ---------------------------------------------------------------- warning glow

void TableWarningGlow::WhenAwake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void TableWarningGlow::WhenStarted()
{
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0);
}

void TableWarningGlow::WhenEnabled()
{
    _subscriptions += TurnController::OnExtraTimeStartedForPlayer.Subscribe([this] { Pulse(); });
    _subscriptions += TurnController::OnExtraTimeEnded.Subscribe([this] { StopAnimation(); });
    // Extra time can be cut short by the end of play, so leaving the playing state also stops the
    // pulse. The flag spares the work when no pulse is running.
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState) {
        if (_isRunning && !InPlayingState())
            StopAnimation();
    });
}

void TableWarningGlow::Pulse()
{
    if (!_canvasGroup)
        return;
    // Each pulse starts from alpha 0, which the endless back-and-forth loop then uses as its low
    // point.
    UiTweens::Stop(_canvasGroup.Get());
    _canvasGroup->SetAlpha(0);
    // A dozen steps a fade: the border still breathes, and the screen under it is redrawn
    // a dozen times a second rather than at the full frame rate.
    UiTweens::Fade(_canvasGroup.Get(), 1, 1).SetEase(Ease::OutSine).SetLoops(-1, engine::LoopType::Yoyo).SetSteps(PulseSteps);
    _isRunning = true;
}

// The flag is cleared before the group is tested, so IsRunning is right even without a canvas
// group. The fade has to be stopped before alpha is set, or it would light the frame again.
void TableWarningGlow::StopAnimation()
{
    _isRunning = false;
    if (!_canvasGroup)
        return;
    UiTweens::Stop(_canvasGroup.Get());
    _canvasGroup->SetAlpha(0);
}

// ---------------------------------------------------------------- table lights

void TableLights::WhenAwake()
{
    // The count and the visible colour are fixed here; later changes to targetAlpha or added
    // lights do not reach the waves.
    _numLights = spriteRenderers.size();
    _colorVisible = { 1, 1, 1, targetAlpha };
}

void TableLights::WhenStarted()
{
    for (auto& light : spriteRenderers)
        SetColour(light.Get(), _colorVisible);
}

void TableLights::WhenEnabled()
{
    // Three different events can end a game. If more than one arrives, the later wave cancels the
    // earlier one and carries on from the colours reached.
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] { Animate(); });
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef&) { AnimateHide(); });
    _subscriptions += GameManager::OnGameFinishedDueLeave.Subscribe([this](int32_t, int32_t, const GameManager::EndingRef&) { AnimateHide(); });
    _subscriptions += GameManager::OnGameFinishedAfterSync.Subscribe([this](const GameManager::EndingRef&) { AnimateHide(); });
}

void TableLights::Animate() { Wave(true); }
void TableLights::AnimateHide() { Wave(false); }

// Light i starts i * delayPerLight seconds late. With the defaults of 0.05 and 0.25, light 4
// starts at 0.2 s and is done at 0.45 s. An empty slot is skipped but still takes up its delay.
void TableLights::Wave(bool on)
{
    for (size_t i = 0; i < _numLights && i < spriteRenderers.size(); ++i) {
        auto* light = spriteRenderers[i].Get();
        if (!light)
            continue;
        engine::Tweens::KillTarget(light);
        // Coming on, a light is first put out so that it rises from nothing; going out, it fades
        // from whatever colour it has now.
        if (on)
            light->SetColor(ColorFaded);
        ColourTo(light, on ? _colorVisible : ColorFaded, lightDuration).SetDelay(delayPerLight * float(i)).SetEase(easingFunction);
    }
}

// ---------------------------------------------------------------- card shine

void CardShineRotator::WhenAwake()
{
    // The material is held as a plain pointer and stays null without a sprite, which turns the
    // other methods into no-ops.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        _material = &sprite->GetMaterial();
}

void CardShineRotator::WhenStarted() { SetRotation(0); }

// The renderer reads the band's turn in degrees; the rotation is counted in radians.
void CardShineRotator::SetRotation(float radians)
{
    if (_material)
        _material->SetFloat("_ShineRotate", radians * 180 / std::numbers::pi_v<float>);
}

void CardShineRotator::WhenEnabled()
{
    if (!_material)
        return;
    engine::Tweens::KillTarget(_material);
    SetRotation(0);
    auto* material = _material;
    // The getter undoes the conversion in SetRotation, so the tween works in radians at both ends.
    // A full turn of 6.283185 is written to the material as about 360 degrees.
    engine::Tweens::To([material] { return material->GetFloat("_ShineRotate") * std::numbers::pi_v<float> / 180; },
        [this](float radians) { SetRotation(radians); }, EndingRotation, _firstDuration)
        .SetEase(_ease)
        .SetLoops(loops, engine::LoopType::Incremental)
        .SetTarget(_material)
        .SetLink(this);
}

// Stops the tween before resetting the band, as its next step would otherwise turn the band away
// from 0 again.
void CardShineRotator::WhenDisabled()
{
    if (!_material)
        return;
    engine::Tweens::KillTarget(_material);
    SetRotation(0);
}

void CardShineRotator::OnDestroy()
{
    if (_material)
        engine::Tweens::KillTarget(_material);
}

}
