#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}

namespace qb {

class CurrencyLabel;
class DealProductItem;
class TabGroup;

// One page of the shop: the deal tile (chips only) and one tile per product in server
// order. Only the page on screen answers a tile's tap.
class ShopPage final : public IStartable {
public:
    bool gems { false };
    DealProductItem* _specialProduct { nullptr };
    engine::GameObject* _container { nullptr };

    void FillProducts();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { FillProducts(); }
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    engine::SubscriptionSet _listeners;
};

// The shop: a chip page and a gem page under two tabs, with the balances above them.
// Opened with InAppProductType::Gems it shows the gem page, else the chip page.
class ShopView final : public View {
public:
    ShopPage* _buyChipsPage { nullptr };
    ShopPage* _buyGemsPage { nullptr };
    TabGroup* _tabGroup { nullptr };
    CurrencyLabel* chipLabel { nullptr };
    CurrencyLabel* gemLabel { nullptr };
    engine::GameObject* testPiggyBankHolder { nullptr };
    std::vector<engine::Button*> testPiggyBankButtons;
    engine::Button* buttonClose { nullptr };
    // Shown to administrators of a development build only.
    engine::Button* buttonTestProducts { nullptr };

    void Initialize() override {}
    void Reopened() override {}
    void FillProducts();
    void CreateTestProductsForApple();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void OpeningSteps();

    engine::SubscriptionSet _listeners;
};

ShopView* BuildShopView(engine::GameObject* canvas);

}
