#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "progression/Level.h"
#include "ui/View.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}

namespace qb {

class CurrencyLabel;

enum class LevelStatus { Completed = 0, InProgress = 1, Next = 2, CompletedNotClaimed = 3 };

// One card of the XP screen: a level, its reward and whether it is done, current, ahead
// or done with its reward still waiting.
class LevelListItem final : public engine::Component {
public:
    static constexpr engine::Color DisabledColor { 0.5f, 0.5f, 0.5f, 1 };

    engine::Text* _textLevel { nullptr };
    engine::GameObject* _imageChecked { nullptr };
    engine::GameObject* _imageLocked { nullptr };
    engine::Image* _background { nullptr };
    engine::Color _disabledColor { DisabledColor };
    engine::GameObject* _waitingRewardSparkles { nullptr };
    CurrencyLabel* rewardLabel { nullptr };
    engine::GameObject* imageChip { nullptr };
    engine::GameObject* imageKey { nullptr };

    void UpdateLevel(const Level& level);
    // Compared by id with the player's current level.
    static LevelStatus GetLevelStatus(const Level& level);
    LevelStatus Status() const { return _status; }
    int LevelId() const { return _levelId; }

private:
    LevelStatus _status { LevelStatus::Next };
    int _levelId { 0 };
};

// The experience ladder as a row of cards, scrolled to the most relevant one, with one
// Claim for every unclaimed level reward.
class XpView final : public View {
public:
    static constexpr float CardWidth = 230;
    static constexpr float CardSpacing = 24;

    engine::Text* _textCurrentLevel { nullptr };
    engine::Button* _buttonBack { nullptr };
    engine::Button* _buttonClaim { nullptr };
    engine::RectTransform* _levelListItemContainer { nullptr };
    engine::CanvasGroup* _background { nullptr };
    engine::CanvasGroup* _levelRewards { nullptr };
    engine::CanvasGroup* _bottomContainer { nullptr };
    engine::RectTransform* _textTitle { nullptr };
    engine::ScrollRect* scrollRect { nullptr };

    void Initialize() override {}
    void Reopened() override {}

    const std::vector<LevelListItem*>& Cards() const { return _cards; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void ShowScreen();
    void FillList();
    void UpdateHeader();
    void ScrollToRelevantCard();
    void ScrollTo(const LevelListItem& card);
    void RewardsClaimed(const std::vector<LevelReward>& rewards);
    void Close();

    std::vector<LevelListItem*> _cards;
    int _currentLevelIndex { 0 };
    engine::Tween _animation;
    engine::SubscriptionSet _listeners;
};

// The banner that drops in when the player reaches a new level and leaves by itself.
class LevelUpView final : public View {
public:
    engine::RectTransform* _container { nullptr };
    engine::CanvasGroup* _fade { nullptr };
    engine::Text* _textMessage { nullptr };
    engine::Button* _btnClose { nullptr };
    float _showDuration { 0.5f };
    float _hideDuration { 0.5f };
    float _closeDelay { 3 };

    void Initialize() override {}
    void Reopened() override { Refresh(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Refresh();
    void AnimateIn();
    void CloseBanner();
    void StopMotion();

    engine::Vector2 _shownPosition;
    engine::Vector2 _hiddenPosition;
    engine::Tween _pendingClose;
    engine::SubscriptionSet _listeners;
};

XpView* BuildXpView(engine::GameObject* canvas);
LevelUpView* BuildLevelUpView(engine::GameObject* canvas);

}
