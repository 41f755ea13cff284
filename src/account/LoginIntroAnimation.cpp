/*
 * Plays an entrance in three stages, each awaited before the next: the logo and decorations grow,
 * the lights fade in, then the buttons appear and OnAnimationComplete is raised. Start plays the
 * first showing and OnEnable the later ones, with _started keeping them apart. Each Play cancels
 * the run before it and takes a new token, so two runs do not overlap.
 */
#include "account/LoginIntroAnimation.h"

#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "ui/UiTweens.h"

namespace qb {

void LoginIntroAnimation::Start()
{
    _started = true;
    Play();
}

void LoginIntroAnimation::OnEnable()
{
    if (_started)
        Play();
}

void LoginIntroAnimation::OnDisable()
{
    KillTweens();
    _playing.Cancel();
    _playing = engine::CancellationTokenSource();
}

void LoginIntroAnimation::Play()
{
    _playing.Cancel();
    _playing = engine::CancellationTokenSource();
    engine::FireAndForget(IntroAnimation(_playing.Token()), "IntroAnimation");
}

void LoginIntroAnimation::KillTweens()
{
    for (auto* group : Groups())
        if (group)
            engine::Tweens::KillTarget(group);
    for (auto* rect : Scaled())
        if (rect)
            engine::Tweens::KillTarget(rect);
}

void LoginIntroAnimation::ResetElements()
{
    // Running tweens go first, or they would write over the zeros set below.
    KillTweens();
    for (auto* group : Groups())
        if (group)
            group->SetAlpha(0);
    for (auto* rect : Scaled())
        if (rect)
            rect->SetLocalScale({ 0, 0, 0 });
}

engine::Task<> LoginIntroAnimation::IntroAnimation(engine::CancellationToken token)
{
    ResetElements();
    // With a reference missing nothing plays and OnAnimationComplete is not raised.
    if (!_logo || !_leftDeco || !_rightDeco || !_spotLeft || !_spotCenter || !_spotRight || !_bottomLight
        || !_buttonsContainer)
        co_return;

    // All three start from 0 and are staggered by their delays, so the last ends at 0.3 + 0.25 =
    // 0.55 seconds.
    auto pop = engine::Sequence::Create();
    pop.Insert(0, UiTweens::Scale(_logo.Get(), 1, 0.5f).SetEase(engine::Ease::OutBack));
    pop.Insert(0, UiTweens::Scale(_leftDeco.Get(), 1, 0.25f).SetDelay(0.15f).SetEase(engine::Ease::OutBack));
    pop.Insert(0, UiTweens::Scale(_rightDeco.Get(), 1, 0.25f).SetDelay(0.3f).SetEase(engine::Ease::OutBack));
    co_await pop.AwaitCompletion(token);

    auto lights = engine::Sequence::Create();
    lights.Insert(0, UiTweens::Fade(_spotLeft.Get(), 1, 0.5f).SetEase(engine::Ease::OutBounce));
    lights.Insert(0, UiTweens::Fade(_spotRight.Get(), 1, 0.5f).SetDelay(0.15f).SetEase(engine::Ease::OutBounce));
    lights.Insert(0, UiTweens::Fade(_spotCenter.Get(), 1, 0.5f).SetDelay(0.3f).SetEase(engine::Ease::OutBounce));
    // The last light sets the length of this stage: 0.4 + 0.5 = 0.9 seconds.
    lights.Insert(0, UiTweens::Fade(_bottomLight.Get(), 1, 0.5f).SetDelay(0.4f).SetEase(engine::Ease::OutBounce));
    co_await lights.AwaitCompletion(token);

    co_await UiTweens::Fade(_buttonsContainer.Get(), 1, 0.5f).AwaitCompletion(token);
    OnAnimationComplete.Raise();
}

}
