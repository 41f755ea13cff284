/*
 * SetReward fills a tile, enabling it plays the pop-in, and RemoveWithScale ends its life by
 * destroying the object. RewardDisplayer empties its container once, at Start.
 */
#include "ui/GenericRewardItem.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "ui/ChipLabel.h"
#include "ui/UiTweens.h"

namespace qb {

void GenericRewardItem::Awake() { _layoutElement = GetComponent<engine::LayoutElement>(); }

void GenericRewardItem::SetReward(const GenericReward& reward)
{
    Reward = reward;
    Helpers::SetActive(stateChips, reward.IsChip());
    Helpers::SetActive(stateKeys, reward.IsKey());
    Helpers::SetActive(stateGems, reward.IsGem());
    if (!currencyLabel)
        return;
    currencyLabel->rewardCurrency = reward.CurrencyType();
    currencyLabel->SetValue(reward.Reward);
}

void GenericRewardItem::OnEnable()
{
    auto* rect = engine::RectTransform::Of(Owner());
    // Starting from zero makes each enable pop in afresh; OutBack overshoots full size briefly
    // before settling.
    rect->SetLocalScale({ 0, 0, 0 });
    UiTweens::Scale(rect, 1, ShowScaleDuration).SetEase(engine::Ease::OutBack);
}

engine::Task<> GenericRewardItem::RemoveWithScale(float duration)
{
    // The tile keeps its place in the layout while it shrinks.
    if (_layoutElement)
        _layoutElement->SetIgnoreLayout(false);
    engine::Handle<engine::GameObject> owner(Owner());
    auto shrink = UiTweens::Scale(engine::RectTransform::Of(Owner()), 0, duration)
                      .SetEase(engine::Ease::InBack)
                      .OnComplete([owner] {
                          // The object may already be gone when the shrink completes, so the
                          // handle is asked first.
                          if (auto* object = owner.Get())
                              engine::Destroy(object);
                      });
    // The tile is destroyed on completion, so no member may be used after this wait.
    co_await shrink;
}

void RewardDisplayer::Start()
{
    // Clears whatever the container holds, including tiles added before Start.
    if (_container)
        Helpers::DestroyChildren(_container);
}

void RewardDisplayer::Hide() { Owner()->SetActive(false); }

}
