/*
 * Plays a screen's entrance and exit as sequences of overlapping fades and scalings. The entrance
 * starts by itself when the screen is added to the scene unless manualStart is set; a close button
 * plays the exit and then hides the View found on the same object.
 */
#include "ui/ViewAnimation.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"
#include "ui/View.h"

namespace qb {

void ViewAnimation::WhenAwake()
{
    _view = GetComponent<View>();
    if (closeButtons.empty())
        engine::Debug::LogWarning("closeButtons are not defined, you may need to close this by another place!");
}

void ViewAnimation::WhenEnabled()
{
    for (auto* button : closeButtons)
        if (button)
            _buttonSubscriptions += button->OnClick.Subscribe([this] { OnClickClose(); });
}

void ViewAnimation::WhenDisabled() { _buttonSubscriptions.Reset(); }

void ViewAnimation::WhenAddedToScene()
{
    if (!manualStart)
        AnimateShow();
}

void ViewAnimation::AnimateShow()
{
    // The start values are set at once, before any tween runs, so that a delayed part is not
    // visible during its wait.
    if (background)
        background->SetAlpha(0);
    if (content)
        content->SetAlpha(0);
    if (title)
        title->SetLocalScale({ 0, 0, 0 });
    // All parts are inserted at 0 and staggered by their delays: the background runs from 0 to 0.5
    // s, the title and content from 0.25 to 0.75 s.
    auto sequence = engine::Sequence::Create();
    if (background)
        sequence.Insert(0, UiTweens::Fade(background, 1, 0.5f).SetEase(engine::Ease::OutQuad));
    if (title)
        sequence.Insert(0, UiTweens::Scale(title, 1, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutBack));
    if (content)
        sequence.Insert(0, UiTweens::Fade(content, 1, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutQuad));
    engine::Handle<ViewAnimation> self(this);
    sequence.OnComplete([self] {
        if (auto* animation = self.Get())
            animation->OnShowAnimationEnded.Raise();
    });
}

engine::Task<> ViewAnimation::AnimateHide(bool closeViewAfterAnimation)
{
    auto sequence = engine::Sequence::Create();
    if (title)
        sequence.Insert(0, UiTweens::Scale(title, 0, 0.5f).SetEase(engine::Ease::InBack));
    if (content)
        sequence.Insert(0, UiTweens::Fade(content, 0, 0.5f).SetEase(engine::Ease::InQuad));
    if (background)
        sequence.Insert(0, UiTweens::Fade(background, 0, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::InQuad));
    // The screen may be destroyed while the coroutine waits, so handles are taken beforehand and
    // checked afterwards instead of using this or _view.
    engine::Handle<ViewAnimation> self(this);
    engine::Handle<View> view(_view);
    co_await sequence;
    if (auto* animation = self.Get())
        animation->OnHideAnimationEnded.Raise();
    if (closeViewAfterAnimation)
        if (View* live = view.Get())
            live->Hide();
}

void ViewAnimation::OnClickClose() { AnimateHide(true).Forget("ViewAnimation"); }

}
