#pragma once

#include "engine/Cancellation.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

#include <cstdint>
#include <string>

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}

namespace qb {

// The round banner in the middle of the table: it announces each deal (the round, then
// who starts) and, between two hands of a game, counts 3-2-1 and then asks the server to
// deal the next hand ("tb_1"), exactly once whatever cancels the count. It listens for
// its whole life, also while its object is inactive.
class TableInformer final : public IStartable {
public:
    static constexpr float DurationFirst = 0.5f;
    static constexpr int DelayBetween = 250;
    static constexpr float DelayBetweenInSeconds = 0.25f;
    static constexpr int CountdownTimeSeconds = 3;
    static constexpr float GrownScale = 3;
    static constexpr float NumberGrownScale = 5;
    static constexpr float NumberSmallScale = 2;

    // Scene settings.
    engine::Handle<engine::Text> textRound;
    engine::Handle<engine::CanvasGroup> background;
    float backgroundTargetAlpha { 1 };

    engine::Task<> AnimateRoundStart(int32_t round, bool isPlayersTurn);
    engine::Task<> AnimateBetweenRounds(bool noCardsLeft);
    void ResetAnimation();
    int Count() const { return _count; }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void OnDestroy() override;

private:
    void StartBetweenRounds(bool noCardsLeft);
    void Run(engine::RoutineHandle& slot, engine::Task<> task, const char* name);
    void ShowText(const std::string& text, float scale);
    void FadeBackground(float alpha, engine::Ease ease);
    void FinishBetweenRounds();

    engine::Handle<engine::RectTransform> _textTransform;
    int _count { 0 };
    engine::RoutineHandle _roundStart;
    engine::RoutineHandle _betweenRounds;
    engine::SubscriptionSet _subscriptions;
};

}
