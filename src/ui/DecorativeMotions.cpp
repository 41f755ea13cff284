/*
 * Each effect reads and writes its object through a property, a getter and setter pair with a
 * tween target, so the same code serves canvas and world objects. Enabling builds a tween or a
 * looping sequence, and disabling the looping ones kills it. The two rotating effects wait for
 * Start before they first build, then rebuild on each later enable. AppearWithFade instead runs
 * once per addition to the scene and needs a CanvasGroup.
 */
#include "ui/DecorativeMotions.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectProperties.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"

#include <cmath>

namespace qb {

namespace {

using engine::Vector3;
using engine::Vector3Property;

// The effects move canvas elements and world objects alike.
Vector3Property LocalPositionOf(engine::Component& effect)
{
    // The canvas transform is tried first; the plain transform is the fallback.
    if (auto* rect = effect.GetComponent<engine::RectTransform>())
        return engine::RectProperties::LocalPosition(rect);
    return engine::TransformProperties::LocalPosition(engine::Transform::Of(effect.Owner()));
}

Vector3Property LocalScaleOf(engine::Component& effect)
{
    if (auto* rect = effect.GetComponent<engine::RectTransform>())
        return engine::RectProperties::LocalScale(rect);
    return engine::TransformProperties::LocalScale(engine::Transform::Of(effect.Owner()));
}

Vector3Property RotationOf(engine::Component& effect)
{
    if (auto* rect = effect.GetComponent<engine::RectTransform>())
        return engine::RectProperties::EulerAngles(rect);
    return engine::TransformProperties::EulerAngles(engine::Transform::Of(effect.Owner()));
}

engine::Tween MoveTo(const Vector3Property& property, Vector3 end, float duration)
{
    // The target ties the tween to its object, which is what lets KillTarget find it later.
    return engine::Tweens::To(property.get, property.set, end, duration).SetTarget(property.target);
}

float Wrapped(float degrees)
{
    // fmod keeps the sign of its input, so negatives need a full turn added: -90 becomes 270,
    // while 370 becomes 10.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

}

void AppearWithFade::WhenAwake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void AppearWithFade::WhenAddedToScene()
{
    if (!_canvasGroup)
        return;
    // An earlier fade still running would fight the new one over the alpha.
    UiTweens::Stop(_canvasGroup);
    _canvasGroup->SetAlpha(0);
    UiTweens::Fade(_canvasGroup, 1, _fadeDuration).SetEase(engine::Ease::OutExpo);
}

void BouncingUp::OnEnable()
{
    auto position = LocalPositionOf(*this);
    // The rest place is read on the first enable only, so later enables hop from the same spot.
    // Moving the object afterwards does not change it.
    if (!_hasRest) {
        _rest = position.get();
        _hasRest = true;
    }
    _sequence.Kill();
    _sequence = engine::Sequence::Create().SetLink(this);
    // One loop with the defaults lasts 3 s: 0.5 s up by 20, 0.5 s down, then a 2 s pause.
    _sequence.Append(MoveTo(position, _rest + Vector3 { 0, _bounceValue, 0 }, HopSeconds).SetEase(engine::Ease::OutCubic))
        .Append(MoveTo(position, _rest, HopSeconds).SetEase(engine::Ease::OutCubic))
        .AppendInterval(_delayBetweenBounces)
        .SetLoops(-1);
}

void BouncingUp::OnDisable()
{
    _sequence.Kill(true);
    // Written after the kill, so the object ends at rest wherever the sequence left it.
    if (_hasRest)
        LocalPositionOf(*this).set(_rest);
}

void VibratingBounce::Awake()
{
    // Read before any tween has run, so this is the undisturbed scale that enable and disable
    // return to.
    _initialScale = LocalScaleOf(*this).get();
    _targetScale = _initialScale * _grownScale;
}

void VibratingBounce::OnEnable()
{
    auto scale = LocalScaleOf(*this);
    scale.set(_initialScale);
    engine::Tweens::KillTarget(scale.target);
    // Yoyo plays every second loop backwards: from scale 1 with the defaults, 1 s up to 1.1 and 1
    // s back.
    MoveTo(scale, _targetScale, _duration).SetEase(engine::Ease::OutCubic).SetLoops(-1, engine::LoopType::Yoyo).SetLink(this);
}

void VibratingBounce::OnDisable()
{
    auto scale = LocalScaleOf(*this);
    engine::Tweens::KillTarget(scale.target);
    // The kill comes first, so no tween can overwrite the restored scale.
    scale.set(_initialScale);
}

void RotatingAround::Start()
{
    // The first OnEnable comes before Start and builds nothing; from here on, enabling rebuilds.
    _started = true;
    Rebuild();
}

void RotatingAround::OnEnable()
{
    if (_started)
        Rebuild();
}

void RotatingAround::Rebuild()
{
    _sequence.Kill(true);
    auto rotation = RotationOf(*this);
    // The return turn aims at the angle found at this rebuild, whereas RotatingInPath keeps the
    // one it read in Start.
    Vector3 from = rotation.get();
    _sequence = engine::Sequence::Create().SetLink(this);
    _sequence.Append(engine::Tweens::Rotate(rotation, _rotateTo, _duration).SetEase(engine::Ease::OutQuad))
        .Append(engine::Tweens::Rotate(rotation, from, _duration).SetEase(engine::Ease::OutQuad))
        .AppendInterval(_delayBetweenRotates)
        .SetLoops(-1);
}

void RotatingInPath::Start()
{
    Vector3 angles = RotationOf(*this).get();
    _initialRotation = { Wrapped(angles.x), Wrapped(angles.y), Wrapped(angles.z) };
    _started = true;
    Rebuild();
}

void RotatingInPath::OnEnable()
{
    if (_started)
        Rebuild();
}

void RotatingInPath::Rebuild()
{
    _sequence.Kill(true);
    auto rotation = RotationOf(*this);
    _sequence = engine::Sequence::Create().SetLink(this);
    // One turn per path angle, in order. Three angles with the defaults make a round of 4 s: 3 x
    // 0.5 s, 0.5 s back and a 2 s pause. An empty path leaves just the turn back and the pause.
    for (const Vector3& angles : _path)
        _sequence.Append(engine::Tweens::Rotate(rotation, angles, _duration).SetEase(_easing));
    _sequence.Append(engine::Tweens::Rotate(rotation, _initialRotation, _duration).SetEase(_easing))
        .AppendInterval(_delayBetweenRotates)
        .SetLoops(-1);
}

}
