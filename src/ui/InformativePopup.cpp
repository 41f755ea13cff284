/*
 * Shows and hides its own object around two fades. Activating it in Show subscribes to the tap,
 * and the tap's Dismiss deactivates it, which drops the subscription.
 */
#include "ui/InformativePopup.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UiTweens.h"

namespace qb {

void InformativePopup::WhenAwake()
{
    _buttonModal = GetComponent<engine::Button>();
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0);
    Owner()->SetActive(false);
}

void InformativePopup::WhenEnabled()
{
    if (_buttonModal)
        _tapSubscription = _buttonModal->OnClick.Subscribe([this] { Dismiss().Forget("InformativePopup"); });
}

void InformativePopup::Show()
{
    Owner()->SetActive(true);
    if (!_canvasGroup)
        return;
    // Each showing fades from 0; without a canvas group the popup appears at once.
    _canvasGroup->SetAlpha(0);
    UiTweens::Fade(_canvasGroup, 1, FadeDuration).SetEase(engine::Ease::OutSine);
}

engine::Task<> InformativePopup::Dismiss()
{
    // The popup may be destroyed during the fade, so the object is looked up again afterwards.
    engine::Handle<engine::GameObject> owner(Owner());
    if (_canvasGroup)
        co_await UiTweens::Fade(_canvasGroup, 0, FadeDuration).SetEase(engine::Ease::OutSine);
    if (auto* object = owner.Get())
        object->SetActive(false);
}

}
