/*
 * Shows the gem balance and keeps it current: the text is filled at start and again on each update
 * from GemBalanceSeam. Clicks on either button lead to the shop through the navigator.
 */
#include "ui/UserGemContainer.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/InAppProductType.h"
#include "foundation/Helpers.h"
#include "ui/GemBalance.h"
#include "ui/ViewManager.h"

namespace qb {

void UserGemContainer::WhenAwake() { _button = GetComponent<engine::Button>(); }

void UserGemContainer::WhenAddedToScene() { Helpers::SetActive(buttonShop, showPurchaseButton); }

void UserGemContainer::WhenEnabled()
{
    // Either button may be null. Both subscriptions join the balance one in _listeners, so
    // disabling drops them together.
    for (auto* button : { buttonShop, _button })
        if (button)
            _listeners += button->OnClick.Subscribe([this] { OnClickShop(); });
    _listeners += GemBalanceSeam->SubscribeToGemsUpdated([this] { ShowGems(); });
}

void UserGemContainer::ShowGems()
{
    if (textGems)
        textGems->SetText(Helpers::ToCurrency(GemBalanceSeam->Gems()));
}

void UserGemContainer::OnClickShop()
{
    if (auto* navigator = ViewManager::Instance())
        navigator->Show(ViewKey::Shop, InAppProductType::Gems, true);
}

}
