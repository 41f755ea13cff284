/*
 * Turns the configured steps into tweens on one sequence and waits for it. Show puts each target
 * at its start value, activates its object and animates it. Hide animates from whatever value the
 * target has now and deactivates its object when that step ends. Steps without a target are logged
 * and skipped, so the rest still play.
 */
#include "ui/PageAnimation.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace qb {

namespace {

constexpr const char* EmptyTransform = "Empty transform sent for scale animation";
constexpr const char* EmptyCanvasGroup = "Empty canvas group sent for fade animation";

// Logs a step whose target is missing; true when the target is there.
bool HasTarget(const AnimationStep& step)
{
    if (step.animationType == AnimationType::Scale && !step.transform) {
        engine::Debug::LogError(EmptyTransform);
        return false;
    }
    if (step.animationType == AnimationType::Fade && !step.canvasGroup) {
        engine::Debug::LogError(EmptyCanvasGroup);
        return false;
    }
    return true;
}

void ApplyFromValue(const AnimationStep& step)
{
    if (step.animationType == AnimationType::Scale)
        step.transform->SetLocalScale({ step.fromValue, step.fromValue, step.fromValue });
    else
        step.canvasGroup->SetAlpha(step.fromValue);
}

engine::Tween DeactivateWhenDone(engine::Tween tween, engine::GameObject* object)
{
    // The object can be destroyed before the tween ends, so the callback holds a handle and checks
    // it.
    engine::Handle<engine::GameObject> handle(object);
    tween.OnComplete([handle] {
        if (auto* live = handle.Get())
            live->SetActive(false);
    });
    return tween;
}

}

engine::Task<> PageAnimation::Show()
{
    if (_showSteps.empty()) {
        engine::Debug::LogError("Animation steps are empty.");
        co_return;
    }
    auto sequence = engine::Sequence::Create();
    // Lets the completion callbacks find out whether this component still exists when a step ends.
    engine::Handle<PageAnimation> self(this);
    for (const AnimationStep& step : _showSteps) {
        // The reset and the tween each report a missing target, as the timeline is read twice.
        if (HasTarget(step))
            ApplyFromValue(step);
        if (!HasTarget(step))
            continue;
        if (step.animationType == AnimationType::Scale) {
            // Hide leaves its targets inactive, so they must be switched on again to be seen.
            step.transform->Owner()->SetActive(true);
            // Ends a tween still running on this transform, such as one from an unfinished Hide,
            // before the new one is made.
            UiTweens::Stop(step.transform);
            auto tween = UiTweens::Scale(step.transform, step.toValue, step.duration).SetDelay(step.delay).SetEase(engine::Ease::OutBack);
            // The step is captured by value, so listeners get it as it was when Show ran, even if
            // the list changes meanwhile.
            tween.OnComplete([self, step] {
                if (auto* animation = self.Get())
                    animation->OnAnimationStepComplete.Raise(step);
            });
            // The index is a time, not a rank: index 2 goes in 2 s along the timeline, and steps
            // sharing an index start together apart from their delays.
            sequence.Insert(static_cast<float>(step.index), tween);
        } else {
            step.canvasGroup->Owner()->SetActive(true);
            UiTweens::Stop(step.canvasGroup);
            sequence.Insert(static_cast<float>(step.index),
                UiTweens::Fade(step.canvasGroup, step.toValue, step.duration).SetDelay(step.delay).SetEase(engine::Ease::OutQuad));
        }
    }
    co_await sequence;
}

engine::Task<> PageAnimation::Hide()
{
    if (_hideSteps.empty()) {
        engine::Debug::LogError("Animation steps are empty at Hide.");
        co_return;
    }
    auto sequence = engine::Sequence::Create();
    for (const AnimationStep& step : _hideSteps) {
        if (!HasTarget(step))
            continue;
        if (step.animationType == AnimationType::Scale) {
            UiTweens::Stop(step.transform);
            auto tween = UiTweens::Scale(step.transform, step.toValue, step.duration).SetDelay(step.delay).SetEase(engine::Ease::InBack);
            // Each object goes inactive at the end of its own step, which can be well before the
            // whole timeline ends.
            sequence.Insert(static_cast<float>(step.index), DeactivateWhenDone(tween, step.transform->Owner()));
        } else {
            UiTweens::Stop(step.canvasGroup);
            auto tween = UiTweens::Fade(step.canvasGroup, step.toValue, step.duration).SetDelay(step.delay).SetEase(engine::Ease::InQuad);
            sequence.Insert(static_cast<float>(step.index), DeactivateWhenDone(tween, step.canvasGroup->Owner()));
        }
    }
    co_await sequence;
}

}
