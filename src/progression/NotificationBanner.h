/*
 * Runs one banner through slide-in, waiting and slide-out, with _onShow as the state that decides
 * whether new data is shown or queued. Data arrives through the view's Extras, is copied into
 * _onShow, completed by the subclass in Fill and then animated by Appear, which also starts the
 * closing timer. FadeOut either moves on to the next queued record or slides the banner away and
 * hides it. Disabling drops the record, the queue and the timer, so each enable starts afresh.
 */
#pragma once

#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"
#include "ui/View.h"

#include <deque>
#include <optional>

namespace qb {

// A banner that slides in from above with what it was opened with, closes itself after
// ten seconds and queues what arrives while it is on show: the friend-request and the
// table-invitation banners.
template <class Data>
class NotificationBanner : public View {
public:
    static constexpr float ShowDuration = 0.5f;
    static constexpr float HideDuration = 1;
    // Counted from the start of the slide-in, so the banner stands still for about 9.5 of the 10
    // seconds.
    static constexpr float DelayClose = 10;

    engine::RectTransform* container { nullptr };
    engine::CanvasGroup* fade { nullptr };

    void Initialize() override {}
    void Reopened() override
    {
        engine::Debug::Log("Reopened friend request data!");
        // The pointer form of any_cast gives null for extras of another type instead of throwing,
        // so such a reopening is ignored.
        const auto* data = std::any_cast<Data>(&Extras());
        if (!data)
            return;
        if (_onShow)
            _queue.push_back(*data);
        else
            ShowData(*data);
    }

    const std::optional<Data>& OnShow() const { return _onShow; }
    size_t Queued() const { return _queue.size(); }

protected:
    // May complete the record on show.
    virtual void Fill(Data& data) = 0;
    // Called on every enable, because OnDisable resets _buttons; subscriptions belong in that set.
    virtual void ListenToButtons() = 0;

    void Awake() override
    {
        if (!container)
            return;
        _appearPosition = container->AnchoredPosition();
        // Hidden means raised by the container's own height: at y -20 with a height of 120 it
        // waits at y 100.
        _hiddenPosition = _appearPosition + engine::Vector2 { 0, container->SizeDelta().y };
    }
    void Start() override
    {
        SetIsStarted(true);
        ShowArgument();
    }
    void OnEnable() override
    {
        ListenToButtons();
        // Before Start has run, the argument is left to Start; later enables show it here. Without
        // the check the first opening would show it twice.
        if (IsStarted())
            ShowArgument();
    }
    void OnDisable() override
    {
        _buttons.Reset();
        _onShow.reset();
        _queue.clear();
        _pendingClose.Kill();
    }

    // Closes this one and shows the next waiting, if any.
    void FadeOut()
    {
        _pendingClose.Kill();
        if (!_queue.empty()) {
            // Copied before pop_front, which destroys the element in the queue. The next record
            // replaces this one at once, with no slide-out between them.
            auto next = _queue.front();
            _queue.pop_front();
            ShowData(next);
            return;
        }
        // Cleared before the slide-out ends, so data arriving meanwhile is shown at once rather
        // than queued behind a banner that is leaving.
        _onShow.reset();
        StopMotion(false);
        MoveTo(_hiddenPosition, HideDuration);
        UiTweens::Fade(fade, 0, HideDuration).SetEase(engine::Ease::OutExpo).OnComplete([this] { Hide(); });
    }

    engine::SubscriptionSet _buttons;

private:
    void ShowArgument()
    {
        _queue.clear();
        if (const auto* data = std::any_cast<Data>(&Extras()))
            ShowData(*data);
    }
    void ShowData(const Data& data)
    {
        _onShow = data;
        // Fill works on the banner's own copy, so what it completes does not alter the extras or
        // the queue.
        Fill(*_onShow);
        Appear();
    }
    void Appear()
    {
        _pendingClose.Kill();
        // Stopped where they are: a fade-out completed here would hide the banner.
        StopMotion(false);
        if (fade)
            fade->SetAlpha(0);
        if (container)
            container->SetAnchoredPosition(_hiddenPosition);
        MoveTo(_appearPosition, ShowDuration);
        UiTweens::Fade(fade, 1, ShowDuration).SetEase(engine::Ease::OutExpo);
        // The old timer was killed above, so each record gets its full ten seconds.
        _pendingClose = engine::DelayedCall(DelayClose, [this] { FadeOut(); });
    }
    void StopMotion(bool complete)
    {
        UiTweens::Stop(fade, complete);
        UiTweens::Stop(container, complete);
    }
    void MoveTo(engine::Vector2 position, float duration)
    {
        if (!container)
            return;
        auto* rect = container;
        engine::Tweens::To([rect] { return rect->AnchoredPosition(); }, [rect](engine::Vector2 at) { rect->SetAnchoredPosition(at); },
            position, duration)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(rect)
            .SetLink(rect);
    }

    engine::Vector2 _appearPosition;
    engine::Vector2 _hiddenPosition;
    std::optional<Data> _onShow;
    std::deque<Data> _queue;
    engine::Tween _pendingClose;
};

}
