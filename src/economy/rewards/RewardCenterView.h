#pragma once

#include "economy/rewards/RewardManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <array>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

// One vault of the reward centre: its tier, the chips it may pay, its key price and
// the Unlock button, enabled while the player holds enough keys.
class VaultItem final : public IStartable {
public:
    static inline engine::Event<const VaultData&> OnUnlockVault;

    engine::Text* textName { nullptr };
    engine::Text* textRangeMin { nullptr };
    engine::Text* textRangeMax { nullptr };
    engine::Text* textCost { nullptr };
    engine::Button* buttonUnlock { nullptr };
    // Bronze, silver and gold, as the pictures and the name's colours.
    std::array<engine::GameObject*, 3> tierPictures {};
    std::array<engine::Color, 3> tierColours {};

    void Fill(const VaultData& vault);
    const VaultData& Vault() const { return _vault; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    engine::Task<> Unlock();

    VaultData _vault;
    engine::SubscriptionSet _listeners;
};

// The reward centre: the player's chips and keys and a row of vaults to spend keys on.
class RewardCenterView final : public View {
public:
    engine::CanvasGroup* background { nullptr };
    engine::CanvasGroup* content { nullptr };
    engine::RectTransform* title { nullptr };
    engine::Text* textChips { nullptr };
    engine::Text* textKeys { nullptr };
    engine::RectTransform* vaultContainer { nullptr };
    std::function<VaultItem*(engine::GameObject* parent)> vaultTemplate;
    engine::Button* buttonClose { nullptr };
    engine::Button* buttonHelp { nullptr };
    engine::CanvasGroup* helpPanel { nullptr };
    engine::Button* buttonHelpClose { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void FillBalances();
    void BuildVaults();
    void ShowAnimation();
    engine::Task<> HideAnimation();

    engine::SubscriptionSet _listeners;
};

RewardCenterView* BuildRewardCenterView(engine::GameObject* canvas);

}
