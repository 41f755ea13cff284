/*
 * Slides a deadwood counter in and out of view and keeps its number and colour current.
 * WhenEnabled ties it to game, hand, tutorial and sorting events, which end in Show, Hide or
 * UpdateDeadwood. Animated moves run through SlideTo, which shares the _slide tween and the
 * _isVisible flag with the immediate form of Hide. WhenAwake has to find the rect transform before
 * the label can be shown or hidden.
 */
#include "table/cards/DeadwoodBottom.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "table/cards/Deadwood.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"

#include <string>

namespace qb {

void DeadwoodBottom::SetPositions(float hiddenY, float shownY)
{
    _hiddenPosition.y = hiddenY;
    _shownPosition.y = shownY;
    // Before WhenAwake there is no rect to move, and WhenAwake itself applies the new hidden
    // height. A label on view stays where it is until its next slide.
    if (!_isVisible && _rectTransform)
        Hide(false);
}

void DeadwoodBottom::SetColours(engine::Color green, engine::Color yellow)
{
    greenGradient = green;
    yellowGradient = yellow;
}

void DeadwoodBottom::WhenAwake()
{
    _rectTransform = engine::RectTransform::Of(Owner());
    Hide(false);
}

void DeadwoodBottom::WhenEnabled()
{
    // The end of a hand is the one event here that slides the label out; the others that hide it
    // do so without animation.
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef&) { Hide(true); });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { Hide(false); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) {
        auto* game = GameManager::Instance();
        if (game && game->Session().IsGameRunning)
            Show();
    });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState) {
        auto* game = GameManager::Instance();
        if (!game || !game->InPlayingState())
            Hide(false);
    });
    _subscriptions += TutorialManager::OnTutorialFinished.Subscribe([this] { Hide(false); });
    _subscriptions += SortingHelper::DeadwoodUpdated.Subscribe([this](int sum, int highest) { UpdateDeadwood(sum, highest); });
    _subscriptions += Hand::OnDealingCompleted.Subscribe([this] { Show(); });
    _subscriptions += Hand::OnDealingStarted.Subscribe([this] { Hide(false); });
}

// The shown value is compared with the value last shown (not the raw sum), so a report
// that changes the number in MyThrow always reaches the label.
void DeadwoodBottom::UpdateDeadwood(int sum, int highest)
{
    const int shown = ShownDeadwood(sum, highest);
    // _deadwood starts at -1, so a first report of 0 still differs and gets written.
    if (shown == _deadwood)
        return;
    _deadwood = shown;
    auto* text = textDeadwood.Get();
    if (!text)
        return;
    text->SetText(std::to_string(shown) + " / " + std::to_string(GameManager::DeadwoodLimit));
    // With a limit of 10, a 9 is green and a 10 is already yellow.
    text->SetColor(shown < GameManager::DeadwoodLimit ? greenGradient : yellowGradient);
    Pulse();
}

void DeadwoodBottom::Pulse()
{
    auto* rect = engine::RectTransform::Of(textDeadwood->Owner());
    // A pulse cut short leaves the text partly enlarged, so the scale goes back to one before the
    // next pulse starts from it.
    _pulse.Kill();
    rect->SetLocalScale(engine::Vector3::One());
    engine::Handle<engine::RectTransform> target(rect);
    _pulse = engine::Tweens::To([target] { return target ? target->LocalScale() : engine::Vector3::One(); },
        [target](engine::Vector3 scale) {
            if (target)
                target->SetLocalScale(scale);
        },
        engine::Vector3 { 1.1f, 1.1f, 1.1f }, PulseSeconds)
                 .SetEase(engine::Ease::OutExpo)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .SetId(TWEENER_ID_PUNCH_DEADWOOD)
                 .SetLink(rect->Owner());
}

void DeadwoodBottom::Show()
{
    // _isVisible turns true when the slide up completes, so a second call during that slide starts
    // a new one from the current height.
    if (_isVisible)
        return;
    SlideTo(_shownPosition.y, SlideSeconds, engine::Ease::OutSine, true);
}

void DeadwoodBottom::Hide(bool animated)
{
    if (animated) {
        SlideTo(_hiddenPosition.y, SlideSeconds, engine::Ease::InExpo, false);
        return;
    }
    // A slide still running would overwrite the position on its next step, so it is stopped first.
    _slide.Kill();
    _rectTransform->SetAnchoredPosition({ _rectTransform->AnchoredPosition().x, _hiddenPosition.y });
    _isVisible = false;
}

// A later show or hide stops the running slide first. A label on its way out counts as
// hidden at once, so a show during the slide down brings it back; a slide that was
// stopped never marks the label visible.
void DeadwoodBottom::SlideTo(float y, float seconds, engine::Ease ease, bool visibleAfter)
{
    _slide.Kill();
    if (!visibleAfter)
        _isVisible = false;
    engine::Handle<engine::RectTransform> target(_rectTransform);
    _slide = engine::Tweens::To([target] { return target ? target->AnchoredPosition().y : 0.0f; },
        [target](float value) {
            // x is read afresh at each step, so the slide changes the height alone.
            if (target)
                target->SetAnchoredPosition({ target->AnchoredPosition().x, value });
        },
        y, seconds)
                 .SetEase(ease)
                 .SetLink(Owner())
                 .OnComplete([this, visibleAfter] { _isVisible = visibleAfter; });
}

}
