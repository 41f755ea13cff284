/*
 * Slides a panel in while its backdrop fades in, and reverses both before hiding the screen.
 * WhenStarted measures the resting and hidden positions that the slides use, so it has to run
 * before AnimateShow. A click on either button starts AnimateHide without waiting for it.
 */
#include "ui/SidePopupAnimation.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"
#include "ui/View.h"

namespace qb {

void SidePopupAnimation::WhenStarted()
{
    if (!content)
        return;
    _initialTransformPosition = content->LocalPosition();
    // A panel 600 wide resting at x 0 hides at x -600.
    _hiddenTransformPosition = _initialTransformPosition - engine::Vector3(content->Size().x, 0, 0);
}

void SidePopupAnimation::WhenEnabled()
{
    for (auto* button : { buttonClose, buttonModal })
        if (button)
            _buttonSubscriptions += button->OnClick.Subscribe([this] { OnClickClose(); });
}

void SidePopupAnimation::AnimateShow()
{
    if (background) {
        background->SetAlpha(0);
        UiTweens::Fade(background, 1, 0.5f).SetEase(engine::Ease::OutQuad);
    }
    if (content) {
        content->SetLocalPosition(_hiddenTransformPosition);
        UiTweens::MoveLocal(content, _initialTransformPosition, 0.5f).SetEase(engine::Ease::OutQuint);
    }
}

engine::Task<> SidePopupAnimation::AnimateHide()
{
    auto sequence = engine::Sequence::Create();
    if (content)
        sequence.Insert(0, UiTweens::MoveLocal(content, _hiddenTransformPosition, 0.5f).SetEase(engine::Ease::InQuint));
    if (background)
        sequence.Insert(0, UiTweens::Fade(background, 0, 0.5f).SetEase(engine::Ease::InQuad));
    // Held by a handle because the screen can be destroyed while the sequence plays; a null lookup
    // afterwards skips the hide.
    engine::Handle<View> screen(view);
    co_await sequence;
    if (View* live = screen.Get())
        live->Hide();
}

void SidePopupAnimation::OnClickClose() { AnimateHide().Forget("SidePopupAnimation"); }

}
