#pragma once

#include "engine/Event.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class Text;
}

namespace qb {

// The gem balance in a header; it and its shop button open the shop on the gems tab.
class UserGemContainer final : public IStartable {
public:
    engine::Button* buttonShop { nullptr };
    engine::Text* textGems { nullptr };
    bool showPurchaseButton { true };

    void OnClickShop();

protected:
    void WhenAwake() override;
    void WhenStarted() override { ShowGems(); }
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    void ShowGems();

    engine::Button* _button { nullptr };
    engine::SubscriptionSet _listeners;
};

}
