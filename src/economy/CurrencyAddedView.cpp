/*
 * Shows gained chips or gems flying in while the balance counts up, then announces the end and
 * hides itself. Enabling the view schedules Run for the next frame, Run picks one currency and
 * starts its animation, and the animation's completion leads to Finished. The counter _run ties a
 * scheduled start to the enabling that asked for it.
 */
#include "economy/CurrencyAddedView.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "ui/FlyInAnimation.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

void CurrencyAddedView::OnEnable()
{
    View::OnEnable();
    // Listens to both animations, because which one will fly is not known until Run reads the
    // extras.
    for (auto* animation : { _movingChipsAnimation, _movingGemsAnimation })
        if (animation)
            _listeners += animation->OnAnimationComplete.Subscribe([this] { Finished(); });
    // The opener's argument is in place from the next frame on.
    StartNextFrame(++_run).Forget("CurrencyAddedView");
}

void CurrencyAddedView::OnDisable()
{
    // Makes a start that is still waiting outdated: enabled as run 1 and disabled at once, the
    // counter stands at 2, so the waiting start finds 1 and does nothing.
    ++_run;
    _listeners.Reset();
}

engine::Task<> CurrencyAddedView::StartNextFrame(int run)
{
    co_await engine::NextFrame();
    if (run == _run)
        Run();
}

void CurrencyAddedView::Run()
{
    const auto* extras = std::any_cast<CurrencyAddedExtras>(&Extras());
    _extras = extras ? *extras : CurrencyAddedExtras {};
    // One currency flies at a time. 500 chips with 0 gems fly as chips, but as soon as gems are
    // above 0 the gems fly.
    const bool chips = _extras.Chips > 0 && _extras.Gems <= 0;
    const bool gems = !chips && _extras.Gems > 0;
    if (!chips && !gems) {
        // Nothing to fly: the overlay does not stay in the player's way.
        engine::Debug::LogError("This shouldn't happen!");
        Hide();
        return;
    }
    auto* flyIn = chips ? _movingChipsAnimation : _movingGemsAnimation;
    // Both are set on every run, so an animation left active by an earlier showing of the other
    // currency is switched off.
    Helpers::SetActive(_movingChipsAnimation, chips);
    Helpers::SetActive(_movingGemsAnimation, gems);
    if (!flyIn)
        return;
    flyIn->isModalActive = _extras.ShowModal;
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::ChipsAdded);
    auto* user = UserManager::Instance();
    const int64_t balance = user ? (chips ? user->Chips() : user->Gems()) : 0;
    const int64_t amount = chips ? _extras.Chips : _extras.Gems;
    // If the balance of 1500 already includes the 500 added, the count runs from 1000 to 1500; if
    // not, it runs from 1500 to 2000.
    const int64_t from = _extras.CurrencyWasAdded ? balance - amount : balance;
    flyIn->Animate(_extras.StartPosition, static_cast<float>(from), static_cast<float>(from + amount));
}

void CurrencyAddedView::Finished()
{
    // Passes on the opener's location and id, so listeners can tell which animation has ended, and
    // does so before the view hides.
    OnCurrencyAnimationFinished.Raise(_extras.CurrencyAddedLocation, _extras.AnimationId);
    Hide();
}

CurrencyAddedView* BuildCurrencyAddedView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Currency Added", canvas)->Owner();
    auto* view = root->AddComponent<CurrencyAddedView>();
    view->_movingChipsAnimation = WidgetKit::CurrencyFlyIn("Chips Fly In", root, CurrencyType::Chip);
    view->_movingGemsAnimation = WidgetKit::CurrencyFlyIn("Gems Fly In", root, CurrencyType::Gem);
    view->SetKey(ViewKey::CurrencyAddedView);
    return view;
}

}
