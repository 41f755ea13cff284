/*
 * Loops a fade and swing animation from WhenAddedToScene until WhenDisabled. The canvas group is
 * looked up in WhenAwake, which has to run first: without it or a rect transform, nothing plays.
 */
#include "ui/PiggyHammerAnimation.h"

#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectProperties.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace qb {

void PiggyHammerAnimation::WhenAwake() { _group = GetComponent<engine::CanvasGroup>(); }

void PiggyHammerAnimation::StopTweens()
{
    _sequence.Kill();
    if (_group)
        UiTweens::Stop(_group);
    if (auto* rect = GetComponent<engine::RectTransform>())
        engine::Tweens::KillTarget(engine::RectProperties::LocalEulerAngles(rect).target);
}

void PiggyHammerAnimation::WhenAddedToScene()
{
    StopTweens();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!_group || !rect)
        return;
    _group->SetAlpha(0);
    const auto rotation = engine::RectProperties::LocalEulerAngles(rect);
    rotation.set(StartingRotation);
    _sequence = engine::Sequence::Create().SetLink(this);
    // With the default pause a round takes 31.75 s: 1 s of swing with the fade-in running inside
    // it, 0.5 s of lingering, 0.25 s of fade-out and 30 s of rest.
    _sequence.Append(UiTweens::Fade(_group, 1, FadeSeconds).SetEase(engine::Ease::OutQuad))
        .Join(engine::Tweens::Rotate(rotation, { 0, 0, 0 }, SwingSeconds).SetEase(engine::Ease::OutBounce))
        .Append(UiTweens::Fade(_group, 0, FadeSeconds).SetEase(engine::Ease::OutQuad).SetDelay(LingerSeconds))
        .AppendInterval(_restartDelay)
        .SetLoops(-1);
}

void PiggyHammerAnimation::WhenDisabled() { StopTweens(); }

}
