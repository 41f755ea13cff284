/*
 * Runs the piggy bank offer and the scene in which the piggy is broken, and builds both screens.
 * Buying takes two steps: the purchase button sends a request, and the reply, raised as an event,
 * either starts a store order or shows a message. In the breaking scene each tap lengthens the
 * crack, and the last one plays the ending, hides the view and hands the chips won to ViewManager.
 * Both views fill themselves in Start the first time and in OnEnable afterwards. Their coroutines
 * check a handle after waiting, since the view may be gone by then.
 */
#include "economy/PiggyBankView.h"

#include "economy/EconomyDialog.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/ShopManager.h"
#include "engine/BuildScope.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/RectProperties.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "platform/Billing.h"
#include "ui/IncreasingText.h"
#include "ui/InformativePopup.h"
#include "ui/PanelAnimation.h"
#include "ui/ProgressBar.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

#include <fmt/format.h>

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr engine::Color Pink { 0.93f, 0.55f, 0.66f, 1 };
// Shared by the picture, its gold fill and the minimum line, so that they change size together.
constexpr Vector2 PiggySize { 340, 300 };

}

// ---------------------------------------------------------------- piggy bank

void PiggyBankView::Awake() { _panelAnimation = GetComponent<PanelAnimation>(); }

void PiggyBankView::Start()
{
    // OnEnable fills the view only once this flag is set, so the first showing is filled here and
    // later ones there.
    SetIsStarted(true);
    Fill();
}

void PiggyBankView::OnEnable()
{
    View::OnEnable();
    _listeners += EconomyActionDispatcher::WhenPiggyBroken.Subscribe([this](int result) { PiggyBroken(result); });
    if (buttonInformative)
        _listeners += buttonInformative->OnClick.Subscribe([this] {
            if (informativePopup)
                informativePopup->Show();
        });
    if (_buttonClose)
        _listeners += _buttonClose->OnClick.Subscribe([this] {
            if (_panelAnimation)
                _panelAnimation->Hide(0).Forget("PiggyBankView");
        });
    // This only sends the request; the order is created in PiggyBroken once the reply has come.
    if (_buttonPurchase)
        _listeners += _buttonPurchase->OnClick.Subscribe([] { UserServices::BreakPiggy(); });
    if (IsStarted())
        Fill();
}

// Redraws the whole view from the shop's current offer, or hides it when there is none. Each
// widget is checked on its own, so a layout may leave some out.
void PiggyBankView::Fill()
{
    auto* shop = ShopManager::Instance();
    if (!shop || !shop->PiggyBank) {
        Hide();
        return;
    }
    const PiggyBankData& piggy = *shop->PiggyBank;
    const bool unlock = piggy.IsUnlockEnabled();
    if (textMinDepositValue)
        textMinDepositValue->SetText(Helpers::ToCurrencyWithK(piggy.MinDeposit));
    // The dollar sign is added here, so PriceLabel has to come without one.
    if (_textBtnPurchase)
        _textBtnPurchase->SetText("$" + piggy.PriceLabel);
    if (_buttonPurchase)
        _buttonPurchase->SetInteractable(unlock);
    if (_textCurrentDeposit)
        _textCurrentDeposit->UpdateValuesAsync(static_cast<float>(piggy.Deposit), 0, 1).Forget("PiggyBankView");
    // This group and the extra banner share one place in the panel. Below the minimum only the
    // group shows; above it only the banner does, once the extra reaches a whole percent. At
    // exactly the minimum the extra is 0 and neither is shown.
    Helpers::SetActive(_notEnoughChipsGroup, !unlock);
    if (_textRequiredChips)
        _textRequiredChips->SetText(Helpers::ToCurrencyWithK(piggy.RequiredChipsForUnlocking()) + " Chips needed to break!");
    const int32_t extra = piggy.ExtraChipsPercentage();
    // The unlock test goes with the sign test because the percentage is negative below the
    // minimum.
    Helpers::SetActive(offBanner, unlock && extra > 0);
    if (textMoreChips)
        textMoreChips->SetText(fmt::format("{0}%", extra));
    // The line is anchored to the piggy's bottom edge, so a minimum of 250 in a capacity of 1000
    // lifts it by a quarter of minimumDepositMaxY.
    if (minimumLine)
        minimumLine->SetAnchoredPosition({ 0, minimumDepositMaxY * piggy.MinDepositRatio() });
    if (textMaxDeposit)
        textMaxDeposit->SetText("Max: " + Helpers::ToCurrency(piggy.MaxDeposit));
    if (progressBar)
        progressBar->SetValues(piggy.Deposit, piggy.MaxDeposit, true);
    Helpers::SetActive(textUpgradePiggy, unlock);
    // Not waited for: the texts are already in place while the gold rises.
    FillPiggy(piggy.DepositRatio(), piggy.IsFull()).Forget("PiggyBankView");
}

engine::Task<> PiggyBankView::FillPiggy(float ratio, bool full)
{
    if (maxedOutLabel) {
        Helpers::SetActive(maxedOutLabel, full);
        // The label is active but scaled to nothing, so it stays unseen until the gold has
        // finished rising.
        maxedOutLabel->SetLocalScale({ 0, 0, 0 });
    }
    if (!_fullPiggy)
        co_return;
    // A refill can come while an earlier one is still running; the old tween has to stop before
    // the amount is reset, or both would drive the same image.
    UiTweens::Stop(_fullPiggy);
    _fullPiggy->SetFillAmount(0);
    // Taken before the wait, because the members below may be read only if the view still exists
    // afterwards.
    engine::Handle<PiggyBankView> self(this);
    co_await UiTweens::Fill(_fullPiggy, ratio, 2).SetEase(engine::Ease::OutCubic).SetDelay(_piggyFillDelay);
    if (self.Get() && full && maxedOutLabel)
        UiTweens::Scale(maxedOutLabel, 1, 0.5f).SetEase(engine::Ease::OutBounce);
}

// Handles the reply to BreakPiggy. Only 0 is a yes; the dispatcher passes 1 when the reply has no
// result, so that counts as a refusal too. A refusal leaves the panel open.
void PiggyBankView::PiggyBroken(int result)
{
    auto* views = ViewManager::Instance();
    if (result != 0) {
        if (views)
            views->Toast("Piggy is not ready for breaking!");
        return;
    }
    auto* shop = ShopManager::Instance();
    if (platform::Billing::Current().CanMakePayments()) {
        // The offer is looked up again because it may have changed between the tap and the reply.
        if (shop && shop->PiggyBank)
            UserServices::CreateMobileOrder(shop->PiggyBank->IapId);
    } else if (views) {
        views->Alert("Cannot make payments", "User cannot make payments.", "OK");
    }
    // Closes after an order and after the payment alert alike.
    if (_panelAnimation)
        _panelAnimation->Hide(0).Forget("PiggyBankView");
}

// ---------------------------------------------------------------- broken piggy

void PiggyBrokenView::Start()
{
    SetIsStarted(true);
    Open();
}

void PiggyBrokenView::OnEnable()
{
    View::OnEnable();
    if (button)
        _listeners += button->OnClick.Subscribe([this] { Tap().Forget("PiggyBrokenView"); });
    if (IsStarted())
        Open();
}

// Puts back all that an earlier showing changed: Ending leaves the piggy at scale 4, the backdrop
// faded out and the button inactive.
void PiggyBrokenView::Open()
{
    // The opener passes the chips won as an int64_t. The pointer form of any_cast gives null for
    // an empty value or another type, even a plain int, and the amount is then 0.
    const auto* deposit = std::any_cast<int64_t>(&Extras());
    WonAmount = deposit ? *deposit : 0;
    _currentStep = 0;
    _ending = false;
    if (modal) {
        UiTweens::Stop(modal);
        modal->SetAlpha(0);
        UiTweens::Fade(modal, 1, 0.4f);
    }
    if (piggy) {
        UiTweens::Stop(piggy);
        piggy->SetLocalScale({ 0, 0, 0 });
        UiTweens::Scale(piggy, _initialPiggyScale, 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (crack)
        crack->SetFillAmount(0);
    Helpers::SetActive(button, true);
}

// Advances the crack by one step. With four steps the taps fill it to 0.25, 0.5, 0.75 and 1.
engine::Task<> PiggyBrokenView::Tap()
{
    // Drops taps after the last step and keeps the division below away from zero.
    if (_currentStep >= _numSteps || _numSteps <= 0)
        co_return;
    // Quick taps overlap, so the former tap's shake and crack are stopped before new ones start.
    UiTweens::Stop(piggy);
    UiTweens::Stop(crack);
    // Counted before the first wait, so that a tap arriving during the shake sees the new step.
    // The target is a local for the same reason: each running call keeps its own.
    ++_currentStep;
    const float target = static_cast<float>(_currentStep) / static_cast<float>(_numSteps);
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::PiggyCrack, 1);
    if (auto* vibration = VibrationManager::Instance())
        vibration->LightImpact();
    engine::Handle<PiggyBrokenView> self(this);
    if (piggy)
        co_await engine::Tweens::Shake(engine::RectProperties::LocalPosition(piggy), { 15, 15, 0 }, 0.25f, 4, 60)
            .SetEase(engine::Ease::OutExpo);
    if (!self.Get())
        co_return;
    if (crack)
        co_await UiTweens::Fill(crack, target, 0.25f).SetEase(engine::Ease::OutExpo);
    // An earlier tap still waiting can also arrive here after the last one has raised the step
    // count. The flag lets only the first of them run the ending.
    if (self.Get() && _currentStep >= _numSteps && !_ending) {
        _ending = true;
        Helpers::SetActive(button, false);
        co_await Ending();
    }
}

// Shrinks the piggy a little, pauses, then blows it up while the backdrop fades, and finally gives
// way to the reward.
engine::Task<> PiggyBrokenView::Ending()
{
    engine::Handle<PiggyBrokenView> self(this);
    if (piggy) {
        UiTweens::Stop(piggy);
        co_await UiTweens::Scale(piggy, 0.8f, 0.5f).SetEase(engine::Ease::OutExpo);
    }
    co_await engine::Delay(0.5);
    if (!self.Get())
        co_return;
    // Started without waiting, so that the fade runs alongside the piggy's growth below; both last
    // 0.5.
    if (modal)
        UiTweens::Fade(modal, 0, 0.5f).SetEase(engine::Ease::InExpo);
    if (piggy)
        co_await UiTweens::Scale(piggy, 4, 0.5f).SetEase(engine::Ease::InExpo);
    if (!self.Get())
        co_return;
    // Copied first, so that the reward no longer depends on the view once it is hidden.
    const int64_t won = WonAmount;
    Hide();
    if (auto* views = ViewManager::Instance())
        views->RewardChipAdded(won, [] {});
}

// ---------------------------------------------------------------- builders

namespace {

// Builds the piggy that both screens share. The gold image is handed back through fill, which must
// not be null, and it starts out empty.
engine::RectTransform* PiggyPicture(engine::GameObject* parent, Vector2 position, engine::Image** fill)
{
    auto* body = W::FramedPanel("Piggy", parent, Centre, position, PiggySize, Pink, P::Cream, 5);
    // Ten less each way leaves 5 on every side, the same as the frame's width: 330 by 290 inside
    // 340 by 300.
    auto* full = W::Rect("Full", body->Owner(), Centre, { 0, 0 }, { PiggySize.x - 10, PiggySize.y - 10 });
    *fill = W::Fill(full, P::Gold);
    (*fill)->SetRaycastTarget(false);
    (*fill)->SetImageType(engine::Image::Type::Filled);
    (*fill)->SetFillMethod(engine::FillMethod::Vertical);
    (*fill)->SetFillAmount(0);
    W::Label("Snout", body->Owner(), Centre, { 0, 40 }, { 300, 80 }, "PIGGY", 56, P::Wood);
    W::Coin("Slot", body->Owner(), { 0.5f, 1 }, { 0, -20 }, 40, P::Wood, "$");
    return body;
}

}

// Creates the offer's widgets and connects them to the view. Texts that depend on the offer start
// as placeholders and are set by Fill.
PiggyBankView* BuildPiggyBankView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto [root, panel] = BuildEconomyDialog(canvas, "Piggy Bank", { 1200, 860 }, 6);
    // The root already carries its PanelAnimation here, which Awake looks up with GetComponent.
    auto* view = root->AddComponent<PiggyBankView>();
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -55 }, { 800, 70 }, "PIGGY BANK", 54, P::Gold);
    view->_buttonClose = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);
    view->buttonInformative = W::Button("Info", panel->Owner(), { 0, 1 }, { 50, -50 }, { 70, 70 }, "?", P::WoodLight, 36);

    auto* piggy = PiggyPicture(panel->Owner(), { -250, 40 }, &view->_fullPiggy);
    // Anchored to the bottom edge because Fill measures its height from there; the extra 40 lets
    // it stick out 20 on each side.
    auto* line = W::Rect("Minimum", piggy->Owner(), { 0.5f, 0 }, { 0, 0 }, { PiggySize.x + 40, 6 });
    W::Fill(line, P::Red)->SetRaycastTarget(false);
    view->minimumLine = line;
    W::Label("Minimum Caption", line->Owner(), { 1, 0.5f }, { 70, 0 }, { 120, 30 }, "MIN", 20, P::Red);
    auto* maxed = W::Rect("Maxed Out", panel->Owner(), Centre, { -250, 230 }, { 260, 60 });
    W::Fill(maxed, P::Red)->SetRaycastTarget(false);
    W::Label("Caption", maxed->Owner(), Centre, { 0, 0 }, { 260, 60 }, "FULL!", 36, P::Cream);
    view->maxedOutLabel = maxed;

    auto* deposit = W::Label("Deposit", panel->Owner(), Centre, { 250, 180 }, { 460, 80 }, "0", 64, P::Gold);
    view->_textCurrentDeposit = deposit->Owner()->AddComponent<IncreasingText>();
    // Fill starts the count itself through UpdateValuesAsync, so the text's own start on enable is
    // turned off.
    view->_textCurrentDeposit->_animateOnEnable = false;
    W::Label("Deposit Caption", panel->Owner(), Centre, { 250, 120 }, { 460, 40 }, "chips saved", 28, P::Muted);
    W::Label("Minimum Label", panel->Owner(), Centre, { 170, 60 }, { 200, 40 }, "Break from", 26, P::Cream);
    view->textMinDepositValue = W::Label("Minimum Value", panel->Owner(), Centre, { 340, 60 }, { 180, 40 }, "", 30, P::Gold);
    view->progressBar = WidgetKit::Bar("Progress", panel->Owner(), Centre, { 250, 0 }, { 460, 36 });
    view->textMaxDeposit = W::Label("Max", panel->Owner(), Centre, { 250, -50 }, { 460, 40 }, "", 26, P::Cream);
    auto* banner = W::Rect("Extra Banner", panel->Owner(), Centre, { 250, -120 }, { 300, 56 });
    W::Fill(banner, P::Red)->SetRaycastTarget(false);
    view->textMoreChips = W::Label("Percent", banner->Owner(), Centre, { -60, 0 }, { 120, 56 }, "", 34, P::Cream);
    W::Label("More", banner->Owner(), Centre, { 60, 0 }, { 160, 56 }, "MORE", 30, P::Cream);
    view->offBanner = banner->Owner();
    auto* needed = W::Rect("Not Enough", panel->Owner(), Centre, { 250, -120 }, { 460, 56 });
    view->_textRequiredChips = W::Label("Required", needed->Owner(), Centre, { 0, 0 }, { 460, 56 }, "", 26, P::Cream);
    view->_notEnoughChipsGroup = needed->Owner();
    view->textUpgradePiggy = W::Label("Upgrade", panel->Owner(), Centre, { 250, -180 }, { 500, 40 },
        "Break it to get a bigger piggy!", 24, P::Muted)->Owner();
    view->_buttonPurchase = W::Button("Break", panel->Owner(), { 0.5f, 0 }, { 0, 80 }, { 400, 96 }, "", P::Play, 40);
    // The button is created with an empty caption; its text is fetched here so that Fill can write
    // the price into it.
    view->_textBtnPurchase = view->_buttonPurchase->Owner()->GetComponentInChildren<engine::Text>();

    // Attached to the root and not to the panel, so that it covers the whole screen, dialog
    // included.
    auto* info = W::Area("Information", root, { 0, 0 }, { 1, 1 });
    W::Fill(info, { 0, 0, 0, 0.8f });
    W::Label("Text", info->Owner(), Centre, { 0, 0 }, { 1000, 300 },
        "Every game you play saves chips in your piggy bank. Once it holds the minimum, break it to take them all. "
        "Tap anywhere to close.", 34, P::Cream)->SetWrap(true);
    // The button takes up the full area, in keeping with the text's promise that a tap anywhere
    // closes it.
    info->Owner()->AddComponent<engine::Button>();
    WidgetFactory::FadeGroup(info->Owner());
    view->informativePopup = info->Owner()->AddComponent<InformativePopup>();
    view->SetKey(ViewKey::PiggyBank);
    return view;
}

// Builds the breaking scene without the dialog frame or a PanelAnimation; Open and Ending animate
// the backdrop and the piggy themselves.
PiggyBrokenView* BuildPiggyBrokenView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Piggy Broken", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root, { 0, 0, 0, 0.85f });
    auto* view = root->AddComponent<PiggyBrokenView>();
    view->modal = WidgetFactory::FadeGroup(backdrop->Owner());
    engine::Image* fill = nullptr;
    view->piggy = PiggyPicture(root, { 0, 0 }, &fill);
    // The picture comes with no gold in it and this view has no filling animation, so it is set to
    // full once here.
    fill->SetFillAmount(1);
    // A child of the piggy, so that it shakes and scales along with it.
    auto* crack = W::Rect("Crack", view->piggy->Owner(), Centre, { 0, 0 }, { 320, 20 });
    view->crack = W::Fill(crack, P::Ink);
    view->crack->SetRaycastTarget(false);
    // The filled type is what lets Tap reveal the crack bit by bit through the fill amount.
    view->crack->SetImageType(engine::Image::Type::Filled);
    W::Label("Hint", root, { 0.5f, 0 }, { 0, 160 }, { 1000, 60 }, "Tap the piggy to break it!", 40, P::Cream);
    // A fully transparent area over the whole screen carries the button, so a tap counts even when
    // it misses the piggy.
    auto* tapArea = W::Area("Tap Area", root, { 0, 0 }, { 1, 1 });
    W::Fill(tapArea, { 0, 0, 0, 0 });
    view->button = tapArea->Owner()->AddComponent<engine::Button>();
    view->SetKey(ViewKey::PiggyBroken);
    return view;
}

}
