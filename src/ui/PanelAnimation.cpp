/*
 * Plays a panel's entrance when its component is enabled and its exit on request. OnEnable
 * subscribes the close buttons and starts the backdrop fade and the content scale. A close click
 * runs Hide without waiting for it, and Hide ends by deactivating the owner, which leads to
 * OnDisable dropping the subscriptions.
 */
#include "ui/PanelAnimation.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace qb {

void PanelAnimation::OnEnable()
{
    for (auto* button : _closeButtons)
        if (button)
            _buttonSubscriptions += button->OnClick.Subscribe([this] { OnClickClose(); });
    if (_modal) {
        _modal->SetAlpha(0);
        UiTweens::Stop(_modal);
        UiTweens::Fade(_modal, 1, _modalFadeDuration).SetEase(engine::Ease::OutBack);
    }
    if (_content) {
        UiTweens::Stop(_content);
        _content->SetLocalScale({ 0, 0, 0 });
        UiTweens::Scale(_content, 1, _contentScaleDuration).SetDelay(_contentScaleDelay).SetEase(engine::Ease::OutBack);
    }
}

void PanelAnimation::OnDisable() { _buttonSubscriptions.Reset(); }

engine::Task<> PanelAnimation::Hide(float delay)
{
    if (_modal)
        UiTweens::Fade(_modal, 0, _hideDuration).SetDelay(delay).SetEase(engine::Ease::InBack);
    // The owner can go away during the wait, so it is looked up again through the handle.
    engine::Handle<engine::GameObject> owner(Owner());
    if (_content)
        co_await UiTweens::Scale(_content, 0, _hideDuration).SetDelay(delay).SetEase(engine::Ease::InBack);
    if (auto* object = owner.Get())
        object->SetActive(false);
}

void PanelAnimation::OnClickClose() { Hide(0).Forget("PanelAnimation"); }

}
