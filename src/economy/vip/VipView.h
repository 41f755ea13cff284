#pragma once

#include "economy/vip/VipManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class ProgressBar;

// A row of panels side by side that snaps one to the middle: the arrows and a tap on a
// side panel move one along, and every arrival announces the panel now in the middle.
class PanelCarousel final : public engine::Component {
public:
    static constexpr float MoveSeconds = 0.35f;

    engine::RectTransform* content { nullptr };
    engine::Button* buttonPrevious { nullptr };
    engine::Button* buttonNext { nullptr };
    float panelSpacing { 640 };

    engine::Event<int> OnPanelCentered;
    engine::Event<int> OnPanelSelected;

    engine::GameObject* AddPanel(int index, const std::function<engine::GameObject*(engine::GameObject* parent)>& make);
    void MoveTo(int index);
    int CurrentIndex() const { return _current; }
    int PanelCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Arrange();

    int _current { 0 };
    engine::SubscriptionSet _listeners;
};

// One level of the ladder on a panel: its name, tier, and whether the player is below,
// at or past it.
class VipLevelItem final : public IStartable {
public:
    static constexpr float DeselectedWidth = 600;
    static constexpr float SelectedWidth = 600;

    engine::GameObject* podium { nullptr };
    engine::GameObject* iconBadge { nullptr };
    engine::GameObject* iconLock { nullptr };
    engine::Text* textVipLevelName { nullptr };
    engine::Text* textVipPointsRequired { nullptr };
    engine::Text* textVipTier { nullptr };

    const VipLevelPtr& VipLevel() const { return _vipLevel; }
    void SetVipLevel(VipLevelPtr level);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    engine::RectTransform* _rect { nullptr };
    VipLevelPtr _vipLevel;
};

// One benefit of a level: its title and its value.
class VipBenefitItem final : public engine::Component {
public:
    engine::Text* textTitle { nullptr };
    engine::Text* textValue { nullptr };
    std::string title;
    std::string value;

    void SetTitle(std::string text);
    void SetValue(std::string text);

protected:
    void Start() override { Write(); }

private:
    void Write();
};

// The VIP ladder as a carousel of levels, the player's progress and the benefits of
// the level in the middle.
class VipView final : public View {
public:
    static constexpr engine::Vector3 BenefitStartScale { 1.25f, 1.25f, 1.25f };

    engine::Button* buttonClose { nullptr };
    engine::Button* buttonShop { nullptr };
    PanelCarousel* carousel { nullptr };
    std::function<VipLevelItem*(engine::GameObject* parent)> panelTemplate;
    ProgressBar* progressBar { nullptr };
    VipBenefitItem* vipBenefitPurchase { nullptr };
    VipBenefitItem* vipBenefitLuckyWheel { nullptr };
    VipBenefitItem* vipBenefitDaily { nullptr };

    const std::vector<VipLevelItem*>& LevelItems() const { return _vipLevelItems; }

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void BuildCarousel();
    engine::Task<> ShowCurrentLevel();
    void PanelCentered(int index);
    void UpdateProgress(const VipLevelData& level);
    void UpdateBenefits(const VipLevelData& level);

    std::vector<VipLevelItem*> _vipLevelItems;
    engine::SubscriptionSet _listeners;
};

VipView* BuildVipView(engine::GameObject* canvas);

}
