/*
 * Declares the shop's two kinds of tile, which show a product and report a tap on their buy
 * button. Both report through a static event, so one subscription hears every tile of that kind,
 * and the shared pointer it receives tells which product was meant. The widget fields are filled
 * by the builders.
 */
#pragma once

#include "economy/ShopRecords.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "ui/IStartable.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

// One product tile of the shop: amount, VIP points, price and the decoration of its tier.
class InAppProductItem final : public IStartable {
public:
    // Seconds between the pop-up of one tile and that of its next sibling.
    static constexpr float StartAnimateDelay = 0.1f;
    static inline engine::Event<const std::shared_ptr<InAppProductData>&> OnPurchaseInAppProduct;

    engine::Text* _textChips { nullptr };
    engine::Text* _textVipPoints { nullptr };
    engine::Text* _textPrice { nullptr };
    engine::Button* _button { nullptr };
    // Index 0 decorates tier 1.
    std::vector<engine::GameObject*> tiers;

    void UpdateInAppProductItem(std::shared_ptr<InAppProductData> product);
    // Null until the first update, and after an update with null.
    const std::shared_ptr<InAppProductData>& Product() const { return _inAppProductData; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    // Dropping the subscription stops the tap handler, which captures this tile, until the next
    // enable.
    void WhenDisabled() override { _click.Reset(); }

private:
    std::shared_ptr<InAppProductData> _inAppProductData;
    engine::Subscription _click;
};

// The timed chip deal's tile; it shows the deal's product.
class DealProductItem final : public IStartable {
public:
    static inline engine::Event<const std::shared_ptr<DealProductData>&> OnPurchaseDealProduct;

    engine::Text* _textChips { nullptr };
    engine::Text* _textVipPoints { nullptr };
    engine::Text* _textPrice { nullptr };
    engine::Button* _button { nullptr };

    // Shares ownership of the deal, so it outlives its replacement in the catalogue.
    void UpdateData(std::shared_ptr<DealProductData> deal);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    std::shared_ptr<DealProductData> _dealProductData;
    engine::Subscription _click;
};

// Builders of the two tiles in the shop's look.
InAppProductItem* BuildProductTile(engine::GameObject* parent, engine::Vector2 position, bool gems);
DealProductItem* BuildDealTile(engine::GameObject* parent, engine::Vector2 position);

}
