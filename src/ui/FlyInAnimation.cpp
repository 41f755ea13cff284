/*
 * Animate starts the emitter, fades the panels in, starts the label's count and sets a deadline.
 * The run ends through OnLastParticleFinished, called either by the emitter's Finished callback or
 * by EndUnheardRun at the deadline. _isAnimating spans the whole run and refuses a second Animate;
 * _finishing marks the fade-out, so that the two endings cannot both complete it.
 */
#include "ui/FlyInAnimation.h"

#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ParticleEmitter.h"
#include "engine/Sequence.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "ui/IncreasingText.h"
#include "ui/UiTweens.h"

#include <algorithm>

namespace qb {

void FlyInAnimation::WhenStarted()
{
    // The emitter must start switched off, since switching its object on is what starts the burst.
    Helpers::SetActive(particleSystem, false);
    for (auto* group : { _currencyContainer, _modal })
        if (group)
            group->SetAlpha(0);
    Helpers::SetActive(_modal, isModalActive);
}

void FlyInAnimation::WhenEnabled()
{
    if (!particleSystem)
        return;
    engine::Handle<FlyInAnimation> self(this);
    particleSystem->Finished = [self] {
        if (auto* animation = self.Get())
            engine::FireAndForget(animation->OnLastParticleFinished(), "FlyInAnimation");
    };
}

void FlyInAnimation::WhenDisabled()
{
    if (particleSystem)
        particleSystem->Finished = nullptr;
}

void FlyInAnimation::OnDestroy()
{
    // Detaches both ways in which a run could still call back.
    _deadline.Kill();
    WhenDisabled();
}

float FlyInAnimation::LongestRun() const
{
    float count = _text ? _text->_delay + _text->_duration : 0;
    // With no emitter, -1 lets the count decide. A count of 5.5 s and an emitter life of 4 s give
    // 5.75 s; with neither label nor emitter the result is 0.25 s.
    float emitter = particleSystem ? particleSystem->LongestLife() : -1;
    // A margin, so that an emitter ending on time is heard before the deadline.
    return std::max(count, emitter) + FadeSeconds;
}

void FlyInAnimation::Animate(engine::Vector3 origin, float fromValue, float toValue)
{
    if (_isAnimating) {
        engine::Debug::LogError("Animating already in progress!!!");
        return;
    }
    // Runs before _isAnimating is set, so a Finished report raised by the restart itself is
    // ignored.
    StartEmitter(origin);
    _isAnimating = true;
    _finishing = false;
    if (isModalActive && _modal) {
        UiTweens::Stop(_modal);
        UiTweens::Fade(_modal, 1, FadeSeconds);
    }
    if (_currencyContainer) {
        UiTweens::Stop(_currencyContainer);
        UiTweens::Fade(_currencyContainer, 1, FadeSeconds);
    }
    if (_text) {
        _text->_currentValue = fromValue;
        _text->_targetValue = toValue;
        _text->StartTween();
    }
    engine::Handle<FlyInAnimation> self(this);
    _deadline.Kill();
    // Set after StartTween and the label's values, and replaces any deadline left from before.
    _deadline = engine::DelayedCall(LongestRun(), [self] {
        if (auto* animation = self.Get())
            animation->EndUnheardRun();
    });
}

void FlyInAnimation::StartEmitter(engine::Vector3 origin)
{
    if (!particleSystem)
        return;
    auto* object = particleSystem->Owner();
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetPosition(origin);
    else
        engine::Transform::Of(object)->SetPosition(origin);
    // Switched off first, so that an emitter left on by the last run bursts again.
    object->SetActive(false);
    object->SetActive(true);
}

void FlyInAnimation::EndUnheardRun()
{
    // Nothing to do if the run is over or already fading out.
    if (!_isAnimating || _finishing)
        return;
    engine::Debug::LogWarning("The fly-in's emitter never reported its last icon; the run ends after "
        + std::to_string(LongestRun()) + " s");
    if (particleSystem)
        particleSystem->Stop();
    // Should Stop itself report the last particle, this second call returns at the guard.
    engine::FireAndForget(OnLastParticleFinished(), "FlyInAnimation");
}

engine::Tween FlyInAnimation::HideAll()
{
    // Both fades start at 0 and run side by side, so hiding takes 0.25 s; a missing panel is
    // skipped.
    auto sequence = engine::Sequence::Create().SetLink(this);
    if (_currencyContainer)
        sequence.Insert(0, UiTweens::Fade(_currencyContainer, 0, FadeSeconds));
    if (_modal)
        sequence.Insert(0, UiTweens::Fade(_modal, 0, FadeSeconds));
    return sequence;
}

engine::Task<> FlyInAnimation::OnLastParticleFinished()
{
    // The emitter and the deadline may both end a run; the first one does.
    if (!_isAnimating || _finishing)
        co_return;
    _finishing = true;
    _deadline.Kill();
    engine::Handle<FlyInAnimation> self(this);
    co_await HideAll();
    // The widget may be destroyed during the fade, so no member is touched before this check.
    if (!self.Get())
        co_return;
    // Both flags are cleared before the event, so a listener may call Animate again straight away.
    _isAnimating = false;
    _finishing = false;
    OnAnimationComplete.Raise();
    AfterRun();
}

void MovingCurrencyAnimation::WhenStarted()
{
    FlyInAnimation::WhenStarted();
    Helpers::DestroyChildren(_container);
    // Replaces the label's own duration, which LongestRun then reads, so the deadline follows the
    // flight's length.
    if (_text)
        _text->_duration = _moveDuration + _delayInBetween * float(_numItems);
}

void MovingCurrencyAnimation::AfterRun() { engine::Debug::Log("OnLastParticleFinished"); }

}
