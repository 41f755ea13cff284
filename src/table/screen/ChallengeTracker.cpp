/*
 * Shows challenge progress as tooltips, one after another, at the start of a round. Progress
 * events only fill a queue; a round start sets ProcessQueue going, which takes notices from the
 * front and awaits ShowTooltip for each. A challenge that has reached its goal goes on to
 * ShowCompleted, which reuses the same tooltip and bar. _showing keeps a second run from starting
 * on these shared widgets, and every coroutine tests a handle to the tracker after its waits, as
 * the tracker may be gone by then.
 */
#include "table/screen/ChallengeTracker.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "progression/ChallengeManager.h"
#include "table/model/GameManager.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

namespace qb {

void ChallengeTracker::WhenAwake()
{
    if (tooltipProgressCanvasGroup) {
        // The scene's position is where the tooltip ends up; the start lies SlideDistance to its
        // left. Both are read once, before a slide has moved the tooltip.
        _tooltipVisiblePosition = engine::RectTransform::Of(tooltipProgressCanvasGroup->Owner())->LocalPosition();
        _tooltipAppearFromPosition = _tooltipVisiblePosition;
        _tooltipAppearFromPosition.x -= SlideDistance;
    }
    // The notices wait for the next round while the table screen is away, so the
    // manager's events are heard for the tracker's whole life.
    _managerListeners += ChallengeManager::OnChallengeProgressed.Subscribe(
        [this](const ChallengeData& challenge, int64_t previous) { OnChallengeProgressed(challenge, previous); });
    _managerListeners += ChallengeManager::OnChallengesUpdated.Subscribe([this] { ShowCompletedGlow(); });
    _managerListeners += GameManager::OnRoundStarted.Subscribe([this](int64_t, bool) {
        if (!_progressQueue.empty())
            CheckProgressQueue();
    });
}

void ChallengeTracker::WhenEnabled()
{
    if (button)
        _buttonListener += button->OnClick.Subscribe([] {
            if (auto* views = ViewManager::Instance())
                views->Show(ViewKey::Challenges);
        });
}

void ChallengeTracker::WhenAddedToScene()
{
    if (tooltipProgressCanvasGroup)
        tooltipProgressCanvasGroup->SetAlpha(0);
    if (iconGlow)
        iconGlow->SetAlpha(0);
    ShowCompletedGlow();
    // Notices queued before this point are dropped and will not be shown.
    _progressQueue.clear();
}

void ChallengeTracker::OnChallengeProgressed(const ChallengeData& challenge, int64_t previousProgress)
{
    // Nothing plays yet; the notice waits for a round start or for a run already under way.
    _progressQueue.push_back({ challenge, previousProgress });
}

void ChallengeTracker::ShowCompletedGlow()
{
    auto* challenges = ChallengeManager::Instance();
    // Without a challenge manager the glow is switched off.
    if (completedGlow)
        completedGlow->SetActive(challenges && challenges->HasCompletedChallenges());
}

// A round that starts while notices are still playing leaves them to play on: the
// running sequence takes the newly queued ones in turn.
void ChallengeTracker::CheckProgressQueue()
{
    if (_showing)
        return;
    try {
        engine::FireAndForget(ProcessQueue(), "ChallengeTracker.ProcessQueue");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "ChallengeTracker.CheckProgressQueue");
    }
}

engine::Task<> ChallengeTracker::ProcessQueue()
{
    engine::Handle<ChallengeTracker> self(this);
    _showing = true;
    while (self && !_progressQueue.empty()) {
        // Copied out before pop_front destroys the queue's element. The reference below points
        // into this copy, which lives in the coroutine and stays valid across the waits.
        const ChallengeTrackerQueueItem item = _progressQueue.front();
        _progressQueue.pop_front();
        const auto& challenge = item.ChallengeData;
        co_await ShowTooltip(challenge.ScenarioWithGoal(), item.PreviousProgress, challenge.CurrentProgress, challenge.Goal);
        // Leaving here skips the pause after the last notice.
        if (!self || _progressQueue.empty())
            break;
        co_await engine::Delay(DelayBetweenProgresses);
    }
    if (self)
        _showing = false;
}

// The caller must have checked tooltipProgressCanvasGroup, which is used here without a test. Only
// the fade is returned, so awaiting the result does not wait for the slide, which runs beside it.
engine::Tween ChallengeTracker::SlideTooltipIn()
{
    auto* tooltip = engine::RectTransform::Of(tooltipProgressCanvasGroup->Owner());
    tooltip->SetLocalPosition(_tooltipAppearFromPosition);
    UiTweens::MoveLocal(tooltip, _tooltipVisiblePosition, SlideSeconds).SetEase(engine::Ease::OutExpo);
    tooltipProgressCanvasGroup->SetAlpha(0);
    return UiTweens::Fade(tooltipProgressCanvasGroup.Get(), 1, FadeSeconds);
}

// The text is taken by value because a coroutine keeps its parameters across waits, while a
// reference could outlive the string. With 3 before, 5 now and a goal of 5, the bar starts at 3,
// moves to 5 after the fade-in, and ShowCompleted follows as 5 >= 5.
engine::Task<> ChallengeTracker::ShowTooltip(std::string text, int64_t previous, int64_t current, int64_t goal)
{
    // These three are required; the glow and the sound are optional and tested where they are
    // used.
    if (!tooltipProgressCanvasGroup || !progressBar || !textChallengeName)
        co_return;
    engine::Handle<ChallengeTracker> self(this);
    textChallengeName->SetText(text);
    progressBar->SetValues(previous, goal, false);
    if (iconGlow)
        UiTweens::Fade(iconGlow.Get(), 1, FadeSeconds);
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::ChallengeProgress);
    co_await SlideTooltipIn();
    if (!self || !progressBar)
        co_return;
    progressBar->SetValues(current, goal, true);
    if (current >= goal)
        co_await ShowCompleted(goal);
    co_await engine::Delay(DelayClose);
    if (!self || !tooltipProgressCanvasGroup)
        co_return;
    if (iconGlow)
        UiTweens::Fade(iconGlow.Get(), 0, FadeSeconds);
    co_await UiTweens::Fade(tooltipProgressCanvasGroup.Get(), 0, FadeSeconds);
}

engine::Task<> ChallengeTracker::ShowCompleted(int64_t goal)
{
    engine::Handle<ChallengeTracker> self(this);
    co_await engine::Delay(DelayCompleted);
    if (!self || !tooltipProgressCanvasGroup || !progressBar || !textChallengeName)
        co_return;
    // The tooltip comes in a second time with an empty name and the bar back at 0, so that the
    // completed text can be typed and the bar filled again.
    textChallengeName->SetText("");
    progressBar->SetValues(int64_t { 0 }, goal, false);
    // The first slide was not awaited and may still be running; left alone, it would pull against
    // the new one.
    UiTweens::Stop(tooltipProgressCanvasGroup.Get());
    UiTweens::Stop(engine::RectTransform::Of(tooltipProgressCanvasGroup->Owner()));
    co_await SlideTooltipIn();
    if (!self || !textChallengeName || !progressBar)
        co_return;
    // The tween is made before it is awaited: GCC 12 destroys the captures of a lambda
    // written inside a co_await expression twice, which frees the label's token early.
    engine::Handle<engine::Text> label = textChallengeName;
    // The callback holds its own handle to the label and tests it at each step, so the typing does
    // not rely on the tracker or the label still being there.
    const engine::Tween typing = engine::Tweens::Typewriter(CompletedText, TypeSeconds, [label](const std::string& shown) {
        if (label)
            label->SetText(shown);
    });
    co_await typing;
    if (!self || !progressBar)
        co_return;
    progressBar->SetValues(goal, goal, true);
    // Lit at once without asking the manager; ShowCompletedGlow sets it from the manager's answer
    // at the next challenge update.
    if (completedGlow)
        completedGlow->SetActive(true);
}

}
