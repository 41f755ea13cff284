/*
 * Shows short messages one at a time in a strip that slides in, waits and slides out. Fill reads
 * the message from the view's extras and Display hands it to Enter, which starts the entrance and
 * the close timer. The timer and the close button both lead to CloseStep, which shows the next
 * queued message or plays the exit and hides the view. Reopening while a message is current queues
 * the new one.
 */
#include "ui/ToastView.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"

namespace qb {

// Dereferences container, so it must be assigned before the view wakes.
void ToastView::Awake() { _canvasGroup = WidgetFactory::FadeGroup(container->Owner()); }

// One container height further along y than the resting place: 130 with the size built below.
engine::Vector2 ToastView::HiddenPosition() const { return AppearPosition() + engine::Vector2 { 0, container->Size().y }; }

void ToastView::Start()
{
    _started = true;
    _queue.clear();
    Fill();
}

void ToastView::OnEnable()
{
    if (btnClose)
        _closeSubscription = btnClose->OnClick.Subscribe([this] { OnClickClose(); });
    // The first enable comes before Start, which does the first fill; later enables have no Start
    // and fill here.
    if (_started) {
        _queue.clear();
        Fill();
    }
}

void ToastView::OnDisable()
{
    _closeSubscription.Reset();
    _currentExtras.reset();
    _queue.clear();
    // Nothing of a closed toast may run on: a late timer or exit would hide it once more.
    _fadeDelayedCall.Kill();
    _leaving = false;
}

void ToastView::Fill()
{
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, and the view then hides.
    const auto* extras = std::any_cast<ToastExtras>(&Extras());
    if (!extras) {
        View::Hide();
        return;
    }
    Display(*extras);
}

void ToastView::Display(ToastExtras extras)
{
    textMessage->SetText(extras.Message);
    float closeDelay = extras.CloseDelay;
    _currentExtras = std::move(extras);
    Enter(closeDelay);
}

void ToastView::Enter(float closeDelay)
{
    _fadeDelayedCall.Kill();
    // Cleared before the new entrance, so a completion left over from an exit finds false and does
    // not hide this toast.
    _leaving = false;
    UiTweens::Stop(_canvasGroup, true);
    _canvasGroup->SetAlpha(0);
    UiTweens::Stop(container, true);
    container->SetAnchors({ 0.5f, _rest.anchorY }, { 0.5f, _rest.anchorY });
    container->SetAnchoredPosition(HiddenPosition());
    UiTweens::MoveAnchored(container, AppearPosition(), ShowDuration).SetEase(engine::Ease::OutExpo);
    UiTweens::Fade(_canvasGroup, 1, ShowDuration).SetEase(engine::Ease::OutExpo);
    engine::Handle<ToastView> self(this);
    _fadeDelayedCall = engine::DelayedCall(closeDelay, [self] {
        if (auto* toast = self.Get())
            toast->CloseStep();
    }, true);
}

void ToastView::CloseStep()
{
    // A close press forgets the pending timer too, so it cannot cut the next toast short.
    _fadeDelayedCall.Kill();
    if (!_queue.empty()) {
        // Moved out first, because pop_front destroys the element.
        ToastExtras next = std::move(_queue.front());
        _queue.pop_front();
        Display(std::move(next));
        return;
    }
    UiTweens::Stop(container);
    UiTweens::Stop(_canvasGroup);
    _leaving = true;
    engine::Handle<ToastView> self(this);
    UiTweens::MoveAnchored(container, HiddenPosition(), HideDuration).SetEase(engine::Ease::OutExpo).OnComplete([self] {
        if (auto* toast = self.Get(); toast && toast->_leaving)
            toast->View::Hide();
    });
    UiTweens::Fade(_canvasGroup, 0, HideDuration).SetEase(engine::Ease::OutExpo);
}

void ToastView::OnClickClose() { CloseStep(); }

void ToastView::Reopened()
{
    engine::Debug::Log("Reopened toast!");
    // No current message means there is nothing on display to wait for, so the extras are shown
    // directly.
    if (!_currentExtras) {
        Fill();
        return;
    }
    if (const auto* extras = std::any_cast<ToastExtras>(&Extras()))
        _queue.push_back(*extras);
}

ToastView* BuildToastView(engine::GameObject* canvas)
{
    engine::BuildScope scope; // wakes the view once its parts are set
    auto* root = WidgetFactory::ScreenRoot("Toast", canvas)->Owner();
    auto* panel = WidgetFactory::Panel("Container", root, { 0.5f, ToastView::TopRest.anchorY }, { 0, ToastView::TopRest.offsetY }, { 1000, 130 }, WidgetFactory::Palette::Strip);
    auto* message = WidgetFactory::Label("Message", panel->Owner(), { 0.5f, 0.5f }, { -30, 0 }, { 860, 110 }, "", 36,
        engine::TextAnchor::MiddleCenter, engine::Color::White());
    auto* close = WidgetFactory::LabelledButton("Close", panel->Owner(), { 1, 0.5f }, { -55, 0 }, { 70, 70 }, "X",
        WidgetFactory::Palette::Neutral);
    WidgetFactory::FadeGroup(panel->Owner());
    auto* view = root->AddComponent<ToastView>();
    view->SetKey(ViewKey::Toast);
    view->container = panel;
    view->textMessage = message;
    view->btnClose = close;
    return view;
}

}
