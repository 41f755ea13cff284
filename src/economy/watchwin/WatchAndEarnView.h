#pragma once

#include "economy/watchwin/WatchWinManager.h"
#include "engine/Event.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

// A point of a ladder: its look for the rung's state and the bars that join it to its
// neighbours.
class StepperPoint final : public engine::Component {
public:
    engine::Image* point { nullptr };
    engine::GameObject* nextBar { nullptr };
    engine::GameObject* previousBar { nullptr };
    engine::Text* mark { nullptr };

    void SetState(StepperState state);
    void SetNextBar(bool shown);
    void SetPreviousBar(bool shown);
    StepperState State() const { return _state; }

private:
    StepperState _state { StepperState::Locked };
};

// One rung of the watch-and-win ladder: its prize, its state and the Watch button.
class WatchWinItem final : public IStartable {
public:
    static inline engine::Event<const WatchWinStep&> OnWatchWinRewardClicked;

    engine::Text* _winLabel { nullptr };
    engine::GameObject* _statusCompleted { nullptr };
    engine::GameObject* _statusCurrent { nullptr };
    engine::GameObject* _statusNext { nullptr };
    StepperPoint* _stepperPoint { nullptr };
    engine::Button* buttonWatch { nullptr };
    std::array<engine::GameObject*, 4> icons {};

    void Fill(const WatchWinStep& step);
    void Refresh();
    const WatchWinStep& Step() const { return _step; }

protected:
    void WhenAwake() override;
    void WhenStarted() override { UpdateButton(); }
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    void UpdateButton();

    WatchWinStep _step;
    engine::Text* _buttonText { nullptr };
    engine::SubscriptionSet _listeners;
};

// The watch-and-win ladder: one row per step, the advert of the current step loaded and
// shown on a tap, and the prize of each step watched.
class WatchAndEarnView final : public View {
public:
    engine::RectTransform* _wwContainer { nullptr };
    std::function<WatchWinItem*(engine::GameObject* parent)> _wwPrefab;
    engine::Text* _textNextAvailableAt { nullptr };
    engine::Button* buttonClose { nullptr };

    const std::vector<WatchWinItem*>& Rows() const { return _rows; }

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void BuildRows();
    void CheckNextAvailable();
    void UserProgressed(const WatchWinStep& completed);

    std::vector<WatchWinItem*> _rows;
    engine::SubscriptionSet _listeners;
};

WatchAndEarnView* BuildWatchAndEarnView(engine::GameObject* canvas);

}
