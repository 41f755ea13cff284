/*
 * Declares the daily bonus screen and the tile it repeats for each reward day. The screen owns the
 * parsed progress and hands it to each tile to draw itself, while a tile's claim tap travels back
 * through a static event. The public widget pointers are filled in by the two builder functions,
 * so instances are meant to come from those.
 */
#pragma once

#include "economy/DailyBonus.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "ui/View.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class CountdownText;

// One day of the streak: claimed, today's (bouncing while ready), tomorrow's with its
// countdown, or a later one.
class DailyBonusItem final : public engine::Component {
public:
    // Shared by all tiles, so a listener cannot tell which one was tapped.
    static inline engine::Event<> OnClickedClaim;
    static constexpr engine::Color Grey { 0.5f, 0.5f, 0.5f, 1 };

    engine::Text* textDay { nullptr };
    engine::Text* textChips { nullptr };
    engine::GameObject* imageCheck { nullptr };
    engine::GameObject* imageToday { nullptr };
    engine::Image* imageTier { nullptr };
    engine::Button* buttonClaim { nullptr };
    engine::Text* textVipBonus { nullptr };
    engine::GameObject* vipBonusLabel { nullptr };
    engine::GameObject* nextReadyInLabel { nullptr };
    CountdownText* countdownNextReadyAt { nullptr };
    // One tint per day, day 1 first; later days than the list holds reuse the last.
    std::vector<engine::Color> daySprites;

    // Must be called before the tile shows anything useful, and before Day() returns more than a
    // default record.
    void UpdateDailyBonusItem(const DailyBonusRewardData& day, const DailyBonusProgress& progress);
    void MarkClaimed();
    const DailyBonusRewardData& Day() const { return _day; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    engine::Image* _backgroundImage { nullptr };
    DailyBonusRewardData _day;
    engine::Subscription _click;
};

// The streak of daily chip rewards: collect today's, then close or watch an advert for a bonus.
class DailyBonusView final : public View {
public:
    engine::Button* buttonJustCollect { nullptr };
    engine::Button* buttonWatchAds { nullptr };
    engine::Button* buttonClose { nullptr };
    engine::GameObject* dailyBonusItemContainer { nullptr };
    engine::CanvasGroup* background { nullptr };
    engine::CanvasGroup* buttonContainer { nullptr };
    engine::RectTransform* textTitle { nullptr };
    engine::Text* textAdBonus { nullptr };

    void Initialize() override {}
    void Reopened() override {}
    const std::vector<DailyBonusItem*>& Items() const { return _items; }

protected:
    void Start() override;
    void OnEnable() override;
    // Releasing the set stops server answers from reaching a disabled screen; OnEnable subscribes
    // afresh.
    void OnDisable() override { _listeners.Reset(); }

private:
    void Open();
    void FillList();
    engine::Task<> ShowAnimation();
    engine::Task<> HideAnimation();
    void Claim();
    void Claimed(const DailyBonusRewardData& reward, int64_t vipBonus);
    void ClaimRefused();

    // Empty when the user has no stored progress. Claim clears its ready flag locally, ahead of
    // the server's answer.
    std::optional<DailyBonusProgress> _progress;
    // Points at one of the tiles in _items, or is null when no reward matches the current day.
    DailyBonusItem* _currentDailyBonusItem { nullptr };
    // Pointers to children of dailyBonusItemContainer. Each refill destroys those children, so
    // copies taken from Items() do not outlast it.
    std::vector<DailyBonusItem*> _items;
    std::string _claimAnimationId;
    engine::SubscriptionSet _listeners;
};

DailyBonusView* BuildDailyBonusView(engine::GameObject* canvas);
DailyBonusItem* BuildDailyBonusItem(engine::GameObject* parent, engine::Vector2 position);

}
