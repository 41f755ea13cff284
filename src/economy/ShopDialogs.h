#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/View.h"

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

class PanelAnimation;

// The thanks after a verified chip or gem purchase; accepting shows the amount added.
class PurchasedView final : public View {
public:
    engine::Button* _buttonAccept { nullptr };
    engine::Text* textMessage { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Fill();
    void Accept();

    PanelAnimation* _panelAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

// Offered when a table costs more chips than the player holds: the smallest chip pack
// that covers the shortfall, or the way to the shop when none does.
class NotEnoughChipsView final : public View {
public:
    engine::Button* buttonShop { nullptr };
    engine::Button* buttonPurchaseItem { nullptr };
    engine::Button* buttonClose { nullptr };
    engine::Text* textInAppProductChips { nullptr };
    engine::Text* textMessage { nullptr };
    engine::GameObject* shopStateContainer { nullptr };
    engine::GameObject* purchaseItemStateContainer { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Fill();
    engine::Task<> OpenShop();
    engine::Task<> Buy();

    PanelAnimation* _panelAnimation { nullptr };
    engine::Text* _textPurchaseItem { nullptr };
    engine::SubscriptionSet _listeners;
};

PurchasedView* BuildPurchasedView(engine::GameObject* canvas);
NotEnoughChipsView* BuildNotEnoughChipsView(engine::GameObject* canvas);

}
