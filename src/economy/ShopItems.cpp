/*
 * Fills, animates and builds the shop's tiles for ordinary packs and for the timed deal. A builder
 * creates the widgets and stores them in the item; an update call then keeps the product and
 * writes its texts, and a tap on the button raises a static event with that product. The tiles buy
 * nothing themselves, so a purchase depends on a listener of those events.
 */
#include "economy/ShopItems.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyWidgets.h"
#include "ui/UiTweens.h"

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr Vector2 TileSize { 250, 300 };
constexpr int TierCount = 7;

// The localized suffix is appended directly, so any space between number and word has to come from
// the translation.
std::string VipText(int32_t points) { return Helpers::ToCurrency(points) + engine::Localization::Get("Common.VipPoints"); }

// The tier's ribbon: one star per tier, in a colour that warms as the tiers climb.
engine::GameObject* TierRibbon(engine::GameObject* tile, int tier)
{
    // Runs from 0 for tier 1 to 1 for tier 7, with tier 4 at 0.5. The cast makes the division a
    // float one; in integers all tiers below 7 would give 0.
    const float warmth = static_cast<float>(tier - 1) / (TierCount - 1);
    // Red rises while green and blue fall: tier 1 is (0.3, 0.45, 0.55) and tier 7 is (0.9, 0.25,
    // 0.15).
    const engine::Color colour { 0.3f + 0.6f * warmth, 0.45f - 0.2f * warmth, 0.55f - 0.4f * warmth, 1 };
    auto* ribbon = W::Rect("Tier " + std::to_string(tier), tile, { 0.5f, 1 }, { 0, -24 }, { 230, 36 });
    W::Fill(ribbon, colour)->SetRaycastTarget(false);
    std::string stars;
    for (int i = 0; i < tier; ++i)
        stars += "\u2605";
    W::Label("Stars", ribbon->Owner(), Centre, { 0, 0 }, { 230, 36 }, stars, 22, P::Gold);
    return ribbon->Owner();
}

}

void InAppProductItem::UpdateInAppProductItem(std::shared_ptr<InAppProductData> product)
{
    // The product is stored even when null, which disarms the click handler, while the texts and
    // ribbons stay as they were.
    _inAppProductData = std::move(product);
    if (!_inAppProductData)
        return;
    if (_textChips)
        _textChips->SetText(Helpers::ToCurrency(_inAppProductData->Amount));
    if (_textVipPoints)
        _textVipPoints->SetText(VipText(_inAppProductData->VipPoints));
    if (_textPrice)
        _textPrice->SetText("$" + _inAppProductData->PriceLabel);
    // Tiers count from 1 and the list from 0, so tier 3 shows index 2 and hides the rest. A tier
    // outside the list hides every ribbon.
    for (size_t i = 0; i < tiers.size(); ++i)
        Helpers::SetActive(tiers[i], static_cast<int>(i) == _inAppProductData->Tier - 1);
}

void InAppProductItem::WhenAddedToScene()
{
    auto* rect = engine::RectTransform::Of(Owner());
    // A scale tween still running from an earlier adding would fight the new one over the same
    // value, so it is stopped first.
    UiTweens::Stop(rect);
    rect->SetLocalScale({ 0, 0, 0 });
    // The tiles pop up in turn by their place among their siblings: the first at once, the fourth
    // after 0.3 seconds. OutBack overshoots the full size a little before settling.
    UiTweens::Scale(rect, 1, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(StartAnimateDelay * static_cast<float>(Owner()->SiblingIndex()));
}

void InAppProductItem::WhenEnabled()
{
    // The handler reads the product at the time of the tap, so updating the tile needs no new
    // subscription.
    if (_button)
        _click = _button->OnClick.Subscribe([this] {
            if (_inAppProductData)
                OnPurchaseInAppProduct.Raise(_inAppProductData);
        });
}

void DealProductItem::UpdateData(std::shared_ptr<DealProductData> deal)
{
    _dealProductData = std::move(deal);
    // A null deal and a deal without a product are treated alike: the texts keep their former
    // values.
    const auto* product = _dealProductData ? _dealProductData->ProductData.get() : nullptr;
    if (!product)
        return;
    if (_textChips)
        _textChips->SetText(Helpers::ToCurrency(product->Amount));
    if (_textVipPoints)
        _textVipPoints->SetText(VipText(product->VipPoints));
    if (_textPrice)
        _textPrice->SetText("$" + product->PriceLabel);
}

void DealProductItem::WhenEnabled()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] {
            // The whole deal is raised, not just its product, so the listener also gets the deal's
            // own data.
            if (_dealProductData)
                OnPurchaseDealProduct.Raise(_dealProductData);
        });
}

InAppProductItem* BuildProductTile(engine::GameObject* parent, Vector2 position, bool gems)
{
    engine::BuildScope scope;
    auto* tile = W::FramedPanel(gems ? "Gem Pack" : "Chip Pack", parent, Centre, position, TileSize, P::FeltLight, P::Gold, 3);
    auto* item = tile->Owner()->AddComponent<InAppProductItem>();
    // The ribbons are added in tier order because UpdateInAppProductItem finds them by index. All
    // of them are built once, and an update only switches between them.
    for (int tier = 1; tier <= TierCount; ++tier)
        item->tiers.push_back(TierRibbon(tile->Owner(), tier));
    W::Coin("Icon", tile->Owner(), Centre, { 0, 48 }, 78, gems ? P::Gem : P::Gold, gems ? "G" : "$");
    item->_textChips = W::Label("Amount", tile->Owner(), Centre, { 0, -20 }, { 236, 48 }, "", 36, gems ? P::Cream : P::Gold);
    item->_textVipPoints = W::Label("Vip Points", tile->Owner(), Centre, { 0, -58 }, { 236, 30 }, "", 20, P::Muted);
    item->_button = W::Button("Buy", tile->Owner(), { 0.5f, 0 }, { 0, 42 }, { 200, 60 }, "", P::Play, 28);
    // The price is the button's caption, so the label is fetched from inside the button instead of
    // being built separately.
    item->_textPrice = item->_button->Owner()->GetComponentInChildren<engine::Text>();
    return item;
}

DealProductItem* BuildDealTile(engine::GameObject* parent, Vector2 position)
{
    engine::BuildScope scope;
    // Unlike the pack tiles, this one has a fixed size and no tier ribbons, and its icon is the
    // chip coin.
    auto* tile = W::FramedPanel("Deal", parent, Centre, position, { 290, 560 }, P::Wood, P::Gold, 5);
    auto* item = tile->Owner()->AddComponent<DealProductItem>();
    auto* banner = W::Rect("Banner", tile->Owner(), { 0.5f, 1 }, { 0, -40 }, { 270, 60 });
    // The banner ignores raycasts, so it does not take taps meant for what lies beneath it.
    W::Fill(banner, P::Red)->SetRaycastTarget(false);
    W::Label("Title", banner->Owner(), Centre, { 0, 0 }, { 270, 60 }, "SPECIAL DEAL", 30, P::Cream);
    W::Coin("Icon", tile->Owner(), Centre, { 0, 90 }, 120, P::Gold, "$");
    item->_textChips = W::Label("Amount", tile->Owner(), Centre, { 0, -20 }, { 270, 56 }, "", 42, P::Gold);
    item->_textVipPoints = W::Label("Vip Points", tile->Owner(), Centre, { 0, -70 }, { 270, 34 }, "", 22, P::Muted);
    item->_button = W::Button("Buy Deal", tile->Owner(), { 0.5f, 0 }, { 0, 60 }, { 230, 70 }, "", P::Play, 30);
    item->_textPrice = item->_button->Owner()->GetComponentInChildren<engine::Text>();
    return item;
}

}
