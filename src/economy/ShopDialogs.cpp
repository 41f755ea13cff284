/*
 * Drives and builds two shop dialogs: the thanks after a purchase, and the offer made when chips
 * run short. Each reads its data from the view's Extras, through Fill on opening and again when a
 * button is tapped, so whoever shows the view must pass exactly the type it casts to. Buttons are
 * subscribed on each enable and released on disable. The builders create the widgets, hand them to
 * the view's public fields and register its key.
 */
#include "economy/ShopDialogs.h"

#include "economy/EconomyDialog.h"
#include "economy/ShopRecords.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/ViewExtras.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "platform/Billing.h"
#include "ui/PanelAnimation.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };

using ProductPtr = std::shared_ptr<const InAppProductData>;

}

void PurchasedView::Awake() { _panelAnimation = GetComponent<PanelAnimation>(); }

void PurchasedView::Start()
{
    // The flag lets later enables call Fill themselves; the first showing is filled from here.
    SetIsStarted(true);
    Fill();
}

void PurchasedView::OnEnable()
{
    View::OnEnable();
    if (_buttonAccept)
        _listeners += _buttonAccept->OnClick.Subscribe([this] { Accept(); });
    if (IsStarted())
        Fill();
}

void PurchasedView::Fill()
{
    // any_cast matches the exact type, so a pointer to a non-const product would not be found. A
    // missing or null product leaves the text as it was.
    const auto* product = std::any_cast<ProductPtr>(&Extras());
    if (!product || !*product)
        return;
    // Only chips and gems have an amount that Accept can show, so the dialog closes at once for
    // other products.
    if (!(*product)->IsChips() && !(*product)->IsGems()) {
        Hide();
        return;
    }
    if (textMessage)
        textMessage->SetText("Thanks for your purchase! " + (*product)->Name + " has been added to your account.");
}

void PurchasedView::Accept()
{
    const auto* extras = std::any_cast<ProductPtr>(&Extras());
    // The shared pointer is copied before the panel starts to hide, so the product stays alive
    // even if the extras are replaced.
    const ProductPtr product = extras ? *extras : nullptr;
    // The hiding is not awaited: the added amount is announced while the panel is still closing,
    // and the panel closes even without a product.
    if (_panelAnimation)
        _panelAnimation->Hide(0).Forget("PurchasedView");
    auto* views = ViewManager::Instance();
    if (!product || !views)
        return;
    // The first argument carries chips and the second gems, so a pack of 60000 chips is announced
    // as (60000, 0, 0, 0).
    if (product->IsChips())
        views->RewardAdded(product->Amount, 0, 0, 0);
    else if (product->IsGems())
        views->RewardAdded(0, product->Amount, 0, 0);
}

void NotEnoughChipsView::Awake()
{
    _panelAnimation = GetComponent<PanelAnimation>();
    // The buy button's own label is looked up once here because Fill rewrites it with the price.
    // The button must therefore be assigned before Awake runs.
    if (buttonPurchaseItem)
        _textPurchaseItem = buttonPurchaseItem->GetComponentInChildren<engine::Text>();
}

void NotEnoughChipsView::Start()
{
    SetIsStarted(true);
    Fill();
}

void NotEnoughChipsView::OnEnable()
{
    View::OnEnable();
    if (buttonShop)
        _listeners += buttonShop->OnClick.Subscribe([this] { OpenShop().Forget("NotEnoughChipsView"); });
    if (buttonPurchaseItem)
        _listeners += buttonPurchaseItem->OnClick.Subscribe([this] { Buy().Forget("NotEnoughChipsView"); });
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] {
            if (_panelAnimation)
                _panelAnimation->Hide(0).Forget("NotEnoughChipsView");
        });
    if (IsStarted())
        Fill();
}

void NotEnoughChipsView::Fill()
{
    const auto* extras = std::any_cast<NotEnoughChipsViewExtras>(&Extras());
    // Extras of another type, or without a suggested product, both lead to the plain shop state.
    const bool offer = extras && extras->SuggestedProduct;
    // The two containers cover the same area of the panel, so exactly one of them is switched on.
    Helpers::SetActive(shopStateContainer, !offer);
    Helpers::SetActive(purchaseItemStateContainer, offer);
    // The shop state has a fixed message, and without an offer there is no product to read below.
    if (!offer)
        return;
    const auto& product = *extras->SuggestedProduct;
    if (textMessage)
        textMessage->SetText(engine::Localization::Get("NotEnoughChips.Text", { Helpers::ToCurrency(extras->ChipsRequired) }));
    if (textInAppProductChips)
        textInAppProductChips->SetText(Helpers::ToCurrency(product.Amount));
    if (_textPurchaseItem)
        _textPurchaseItem->SetText(engine::Localization::Get("NotEnoughChips.ButtonBuy", { "$" + product.PriceLabel }));
}

engine::Task<> NotEnoughChipsView::OpenShop()
{
    // The panel is fully hidden before the shop opens, so the two are not on screen together.
    if (_panelAnimation)
        co_await _panelAnimation->Hide(0);
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Shop);
}

engine::Task<> NotEnoughChipsView::Buy()
{
    const auto* extras = std::any_cast<NotEnoughChipsViewExtras>(&Extras());
    // The product is copied into the coroutine before the wait, as the extras may be replaced
    // while the panel hides.
    const ProductPtr product = extras ? extras->SuggestedProduct : nullptr;
    if (_panelAnimation)
        co_await _panelAnimation->Hide(0);
    // Only an order is requested here. When the device cannot pay, the dialog just closes and no
    // order is made.
    if (product && platform::Billing::Current().CanMakePayments())
        UserServices::CreateMobileOrder(product->InAppProductId);
}

namespace {

// Adds the shared title to the common dialog frame; the title is 40 narrower than the panel, so
// 860 wide for a width of 900.
EconomyDialog BuildDialog(engine::GameObject* canvas, const char* name, const char* title, Vector2 size)
{
    auto dialog = BuildEconomyDialog(canvas, name, size, 5);
    W::Label("Title", dialog.panel->Owner(), { 0.5f, 1 }, { 0, -60 }, { size.x - 40, 70 }, title, 48, P::Gold);
    return dialog;
}

}

PurchasedView* BuildPurchasedView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto [root, panel] = BuildDialog(canvas, "Purchased", "THANK YOU!", { 900, 520 });
    W::Coin("Icon", panel->Owner(), Centre, { 0, 50 }, 110, P::Gold, "$");
    // The message starts empty and wraps, since Fill writes a product name of unknown length into
    // it.
    auto* message = W::Label("Message", panel->Owner(), Centre, { 0, -60 }, { 800, 100 }, "", 30, P::Cream);
    message->SetWrap(true);
    auto* accept = W::Button("Accept", panel->Owner(), { 0.5f, 0 }, { 0, 70 }, { 300, 84 }, "COLLECT", P::Play, 34);
    auto* view = root->AddComponent<PurchasedView>();
    view->_buttonAccept = accept;
    view->textMessage = message;
    view->SetKey(ViewKey::Purchased);
    return view;
}

NotEnoughChipsView* BuildNotEnoughChipsView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto [root, panel] = BuildDialog(canvas, "Not Enough Chips", "NOT ENOUGH CHIPS", { 1000, 600 });
    // The close button hangs on the panel and not on a state container, so it stays available in
    // both states.
    auto* close = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);
    // The anchors from (0, 0) to (1, 1) stretch this area over the whole panel, as for the offer
    // state below.
    auto* shopState = W::Area("Shop State", panel->Owner(), { 0, 0 }, { 1, 1 });
    W::Label("Shop Message", shopState->Owner(), Centre, { 0, 40 }, { 860, 100 },
        "You don't have enough chips for this table. Visit the shop to get more.", 32, P::Cream)->SetWrap(true);
    auto* shop = W::Button("Shop", shopState->Owner(), { 0.5f, 0 }, { 0, 80 }, { 320, 84 }, "SHOP", P::Play, 34);
    auto* offerState = W::Area("Offer State", panel->Owner(), { 0, 0 }, { 1, 1 });
    auto* message = W::Label("Message", offerState->Owner(), Centre, { 0, 130 }, { 900, 70 }, "", 32, P::Cream);
    message->SetWrap(true);
    W::Coin("Icon", offerState->Owner(), Centre, { -150, 10 }, 100, P::Gold, "$");
    auto* amount = W::Label("Amount", offerState->Owner(), Centre, { 60, 10 }, { 360, 80 }, "", 56, P::Gold);
    // The caption is left empty because it holds the localized price text, which Fill sets for
    // each offer.
    auto* buy = W::Button("Buy", offerState->Owner(), { 0.5f, 0 }, { 0, 80 }, { 380, 84 }, "", P::Play, 34);
    auto* view = root->AddComponent<NotEnoughChipsView>();
    view->buttonShop = shop;
    view->buttonPurchaseItem = buy;
    view->buttonClose = close;
    view->textInAppProductChips = amount;
    view->textMessage = message;
    // Fill switches these owners on and off, which takes all the widgets built under each state
    // with it.
    view->shopStateContainer = shopState->Owner();
    view->purchaseItemStateContainer = offerState->Owner();
    view->SetKey(ViewKey::NotEnoughChips);
    return view;
}

}
