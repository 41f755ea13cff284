#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "progression/ChallengeData.h"
#include "ui/IStartable.h"
#include "ui/ProgressBar.h"

#include <cstdint>
#include <deque>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}

namespace qb {

struct ChallengeTrackerQueueItem {
    ::qb::ChallengeData ChallengeData;
    int64_t PreviousProgress { 0 };
};

// The table's challenge button: the progress a challenge made during a hand is kept
// until the next round starts, then told one notice after the other in a tooltip that
// slides in beside the button; a completed challenge types "COMPLETED!" and keeps the
// glow on. A press opens the challenges screen.
class ChallengeTracker final : public IStartable {
public:
    static constexpr double DelayBetweenProgresses = 2.0;
    static constexpr double DelayClose = 3.0;
    static constexpr double DelayCompleted = 2.0;
    static constexpr float SlideDistance = 30;
    static constexpr float SlideSeconds = 1;
    static constexpr float FadeSeconds = 0.4f;
    static constexpr float TypeSeconds = 1;
    static constexpr const char* CompletedText = "COMPLETED!";

    // Scene settings.
    engine::Handle<engine::Button> button;
    engine::Handle<engine::CanvasGroup> tooltipProgressCanvasGroup;
    engine::Handle<ProgressBar> progressBar;
    engine::Handle<engine::Text> textChallengeName;
    engine::Handle<engine::CanvasGroup> iconGlow;
    engine::Handle<engine::GameObject> completedGlow;

    size_t QueuedNotices() const { return _progressQueue.size(); }
    bool ShowingNotices() const { return _showing; }

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _buttonListener.Reset(); }
    void OnDestroy() override { _managerListeners.Reset(); }

private:
    void OnChallengeProgressed(const ChallengeData& challenge, int64_t previousProgress);
    void ShowCompletedGlow();
    void CheckProgressQueue();
    engine::Task<> ProcessQueue();
    engine::Task<> ShowTooltip(std::string text, int64_t previous, int64_t current, int64_t goal);
    engine::Task<> ShowCompleted(int64_t goal);
    engine::Tween SlideTooltipIn();

    engine::Vector3 _tooltipVisiblePosition;
    engine::Vector3 _tooltipAppearFromPosition;
    std::deque<ChallengeTrackerQueueItem> _progressQueue;
    bool _showing { false };
    engine::SubscriptionSet _managerListeners;
    engine::SubscriptionSet _buttonListener;
};

}
