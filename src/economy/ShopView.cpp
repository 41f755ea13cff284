/*
 * Builds the shop screen and runs it while it is open. Each page makes its tiles from the lists
 * held by ShopManager, and a tap on a product tile travels through a static event to the enabled
 * page, which passes the product to ShopManager to buy. The view keeps the balance labels in step
 * with UserManager's events and picks the tab on each opening. Pages and view hold their
 * subscriptions only between enable and disable.
 */
#include "economy/ShopView.h"

#include "account/UserManager.h"
#include "economy/ShopItems.h"
#include "economy/ShopManager.h"
#include "engine/Debug.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BuildFlavor.h"
#include "foundation/Helpers.h"
#include "foundation/InAppProductType.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "ui/ChipLabel.h"
#include "ui/TabGroup.h"
#include "ui/ViewAnimation.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
// Steps are distances between neighbouring tile positions, not tile sizes.
constexpr float TileStep = 270;
constexpr int ChipColumns = 4;
constexpr int GemColumns = 5;
constexpr float RowStep = 320;

// Tiles fill rows left to right, centred in the container; a full row holds `columns`.
Vector2 TilePosition(size_t index, size_t count, int columns)
{
    const size_t row = index / columns;
    // The last row may be short and is centred by its own count. With 6 tiles in 4 columns, row 1
    // holds min(4, 6 - 4) = 2, so its tiles sit at x = -135 and 135. The index must be below
    // count, or the unsigned subtraction can wrap.
    const size_t inRow = std::min<size_t>(columns, count - row * columns);
    const float x = (static_cast<float>(index % columns) - (static_cast<float>(inRow) - 1) / 2) * TileStep;
    // Rounds up, so 6 tiles in 4 columns make (6 + 3) / 4 = 2 rows, at y = 160 for the first and
    // -160 for the second.
    const size_t rows = (count + columns - 1) / columns;
    const float y = ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(row)) * RowStep;
    return { x, y };
}

}

void ShopPage::FillProducts()
{
    auto* shop = ShopManager::Instance();
    if (!shop || !_container)
        return;
    // The deal tile is hidden first and shown again only if there is a deal now, so a refill does
    // not leave an old deal on screen.
    Helpers::SetActive(_specialProduct, false);
    if (!gems && shop->DealChipProduct && _specialProduct) {
        Helpers::SetActive(_specialProduct, true);
        _specialProduct->UpdateData(shop->DealChipProduct);
    }
    // Old tiles go before new ones are made, so filling twice does not stack two sets; an empty
    // list leaves the container empty.
    Helpers::DestroyChildren(_container);
    const ProductList& products = gems ? shop->BuyableGemProducts : shop->BuyableChipProducts;
    const int columns = gems ? GemColumns : ChipColumns;
    for (size_t i = 0; i < products.size(); ++i) {
        auto* tile = BuildProductTile(_container, TilePosition(i, products.size(), columns), gems);
        tile->UpdateInAppProductItem(products[i]);
    }
}

void ShopPage::WhenEnabled()
{
    // These events are static and shared by the tiles of both pages. If both pages were subscribed
    // at once, one tap would call BuyProduct twice.
    _listeners += DealProductItem::OnPurchaseDealProduct.Subscribe([](const std::shared_ptr<DealProductData>& deal) {
        engine::Debug::Log("Purchasing deal = " + deal->InAppProductId);
    });
    _listeners += InAppProductItem::OnPurchaseInAppProduct.Subscribe([](const std::shared_ptr<InAppProductData>& product) {
        engine::Debug::Log("Purchasing inAppProductData = " + product->InAppProductId);
        if (auto* shop = ShopManager::Instance())
            shop->BuyProduct(*product);
    });
}

void ShopPage::WhenDisabled()
{
    _listeners.Reset();
    Helpers::SetActive(_specialProduct, false);
    Helpers::DestroyChildren(_container);
}

void ShopView::Start()
{
    // An OnEnable that runs before this flag is set skips OpeningSteps and leaves them to Start;
    // later enables run them themselves. This keeps the steps from running twice on the first
    // opening.
    SetIsStarted(true);
    OpeningSteps();
}

void ShopView::OnEnable()
{
    View::OnEnable();
    // The handlers capture this, so they must not outlive the view; OnDisable drops them.
    // OpeningSteps sets the first values, and these events carry later changes.
    _listeners += UserManager::OnChipsUpdated.Subscribe([this](int64_t chips) {
        if (chipLabel)
            chipLabel->SetValue(chips);
    });
    _listeners += UserManager::OnGemsUpdated.Subscribe([this](int gems) {
        if (gemLabel)
            gemLabel->SetValue(gems);
    });
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] { Hide(); });
    if (buttonTestProducts)
        _listeners += buttonTestProducts->OnClick.Subscribe([this] { CreateTestProductsForApple(); });
    // Only the index is captured, and it is checked against the list at tap time. With 3 test
    // piggy banks, buttons 4 to 7 do nothing.
    for (size_t i = 0; i < testPiggyBankButtons.size(); ++i)
        _listeners += testPiggyBankButtons[i]->OnClick.Subscribe([i] {
            auto* shop = ShopManager::Instance();
            if (shop && i < shop->TestPiggyBanks.size())
                UserServices::CreateMobileOrder(shop->TestPiggyBanks[i].IapId);
        });
    if (IsStarted())
        OpeningSteps();
}

void ShopView::OpeningSteps()
{
    // Hides the test buttons that an earlier opening may have left visible.
    Helpers::SetActive(testPiggyBankHolder, false);
    auto* user = UserManager::Instance();
    Helpers::SetActive(buttonTestProducts, BuildFlavor::IsDevelopment() && user && user->IsAdmin);
    // The pointer form of any_cast gives null when the extras are empty or hold another type, so
    // the choice falls back to tab 0, the chips.
    const auto* type = std::any_cast<InAppProductType>(&Extras());
    if (_tabGroup)
        _tabGroup->SetSelectedIndex(type && *type == InAppProductType::Gems ? 1 : 0);
    if (user && chipLabel)
        chipLabel->SetValue(user->Chips());
    if (user && gemLabel)
        gemLabel->SetValue(user->Gems());
}

void ShopView::FillProducts()
{
    if (_buyChipsPage)
        _buyChipsPage->FillProducts();
}

void ShopView::CreateTestProductsForApple()
{
    // When EnableTestMode returns false, the tiles and the test holder stay as they were.
    auto* shop = ShopManager::Instance();
    if (!shop || !shop->EnableTestMode())
        return;
    FillProducts();
    Helpers::SetActive(testPiggyBankHolder, true);
}

namespace {

ShopPage* BuildPage(engine::GameObject* content, const char* name, bool gems)
{
    auto* page = W::Area(name, content, { 0, 0 }, { 1, 1 });
    auto* shopPage = page->Owner()->AddComponent<ShopPage>();
    // Must be set before the page is filled, since FillProducts picks the list and the column
    // count by it.
    shopPage->gems = gems;
    // Chip tiles shift 160 to the right to leave room for the deal tile at -560. The gem page has
    // no deal tile, so its container stays centred.
    const float tilesX = gems ? 0 : 160;
    shopPage->_container = W::Rect("Tiles", page->Owner(), Centre, { tilesX, 0 }, { 1100, 620 })->Owner();
    if (!gems)
        shopPage->_specialProduct = BuildDealTile(page->Owner(), { -560, 0 });
    return shopPage;
}

// The test piggy banks' buy buttons, in store id order.
engine::GameObject* BuildTestPiggyBanks(engine::GameObject* panel, std::vector<engine::Button*>& buttons)
{
    auto* holder = W::Rect("Test Piggy Banks", panel, { 0.5f, 0 }, { 0, 40 }, { 1400, 50 });
    // Button i lands at index i - 1, the index OnEnable uses for TestPiggyBanks. Positions run
    // from -570 for button 1 through 0 for button 4 to 570 for button 7.
    for (int i = 1; i <= 7; ++i)
        buttons.push_back(W::Button("Test Piggy " + std::to_string(i), holder->Owner(), Centre,
            { (static_cast<float>(i) - 4) * 190, 0 }, { 176, 46 }, "PIGGY " + std::to_string(i), P::Red, 20));
    return holder->Owner();
}

}

ShopView* BuildShopView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Shop", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    auto* panel = W::FramedPanel("Panel", root, Centre, { 0, 0 }, { 1640, 960 }, P::Felt, P::Gold, 6);
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -50 }, { 600, 70 }, "SHOP", 54, P::Gold);
    // The buttons assigned below must be in place before OnEnable runs, because it subscribes only
    // to those it finds at that moment.
    auto* view = root->AddComponent<ShopView>();
    view->chipLabel = WidgetKit::Currency("Chips", panel->Owner(), { 0, 1 }, { 200, -50 }, { 300, 50 }, CurrencyType::Chip);
    view->gemLabel = WidgetKit::Currency("Gems", panel->Owner(), { 0, 1 }, { 500, -50 }, { 220, 50 }, CurrencyType::Gem);
    view->buttonClose = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);
    view->buttonTestProducts = W::Button("Test Products", panel->Owner(), { 1, 1 }, { -230, -50 }, { 240, 56 }, "TEST PRODUCTS",
        P::WoodLight, 20);
    view->_tabGroup = WidgetKit::Tabs("Tabs", panel->Owner(), { 0.5f, 1 }, { 0, -130 }, { 700, 70 }, { "CHIPS", "GEMS" });
    auto* content = W::Rect("Content", panel->Owner(), Centre, { 0, -70 }, { 1560, 660 })->Owner();
    view->_buyChipsPage = BuildPage(content, "Chip Page", false);
    view->_buyGemsPage = BuildPage(content, "Gem Page", true);
    // The order must match the tab labels and the indexes used in OpeningSteps: 0 for chips, 1 for
    // gems.
    view->_tabGroup->_contents = { view->_buyChipsPage->Owner(), view->_buyGemsPage->Owner() };
    // Starts inactive so that the chip page alone is showing until a tab is selected.
    view->_buyGemsPage->Owner()->SetActive(false);
    view->testPiggyBankHolder = BuildTestPiggyBanks(panel->Owner(), view->testPiggyBankButtons);
    auto* animation = root->AddComponent<ViewAnimation>();
    animation->background = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->content = WidgetFactory::FadeGroup(panel->Owner());
    view->SetKey(ViewKey::Shop);
    return view;
}

}
