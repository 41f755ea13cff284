#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "table/model/Player.h"
#include "net/GiftMessages.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}

namespace qb {

class LeftPopupAnimation;

// One gift of the gift panel's list: its picture and price; a tap selects it.
class GiftItem final : public IStartable {
public:
    static inline engine::Event<GiftItem*> OnGiftSelected;

    // Scene settings.
    engine::Image* imageGift { nullptr };
    engine::Button* buttonBg { nullptr };
    engine::GameObject* selectedHighlight { nullptr };
    engine::Text* textCost { nullptr };
    engine::Text* textName { nullptr };

    void UpdateData(const GiftData& gift);
    void OnSelect();
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected);
    std::optional<int> GiftId() const;

protected:
    void WhenAwake() override { SetIsSelected(false); }
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    bool _isSelected { false };
    std::optional<GiftData> _giftData;
    engine::Subscription _click;
};

// The gift panel: the catalogue with prices for one seated player. The chosen gift goes
// out once the panel has slid away; the server decides whether the player can pay.
class GiftView final : public View {
public:
    static constexpr const char* GiftItemTemplate = "Prefabs/Table/GiftItem";

    // Scene settings.
    engine::Button* buttonSend { nullptr };
    engine::GameObject* buttonContainer { nullptr };
    std::string giftItemPrefab { GiftItemTemplate };
    engine::GameObject* giftContainer { nullptr };

    static void RegisterTemplates();

    void Initialize() override {}
    void Reopened() override {}

    GiftItem* SelectedGift() const { return _selectedGift; }
    void SetSelectedGift(GiftItem* item);
    const std::vector<GiftItem*>& Items() const { return _giftItems; }
    const std::shared_ptr<Player>& ReceivingPlayer() const { return _receivingPlayer; }
    engine::Task<> OnClickSend();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAddedToScene();
    void FillGifts();
    void OnGiftSelected(GiftItem* item);

    std::shared_ptr<Player> _receivingPlayer;
    std::vector<GiftItem*> _giftItems;
    GiftItem* _selectedGift { nullptr };
    LeftPopupAnimation* _leftPopupAnimation { nullptr };
    engine::SubscriptionSet _subscriptions;
};

GiftView* BuildGiftView(engine::GameObject* canvas);

}
