/*
 * Runs the screen that retries a lost connection until the network manager reports it restored.
 * Start or a later enable launches the set-up, which fades the screen in and then starts the retry
 * routine. Disabling the view drops the subscription, invalidates a set-up still in its fade and
 * stops the routine.
 */
#include "net/ReconnectView.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"

namespace qb {

void ReconnectView::Start()
{
    SetIsStarted(true);
    SetUp().Forget("ReconnectView");
}

void ReconnectView::OnEnable()
{
    _restoredSubscription = NetworkManager::OnConnectionRestored.Subscribe([this] { OnConnectionRestored(); });
    // Before Start has run, set-up is left to Start; otherwise the first opening would launch it
    // twice. A later enable gets no Start, so it is launched here.
    if (IsStarted())
        SetUp().Forget("ReconnectView");
}

void ReconnectView::OnDisable()
{
    _restoredSubscription.Reset();
    ++_setUpGeneration;
    StopRetrying();
}

void ReconnectView::StopRetrying()
{
    engine::Routines::Stop(_retryRoutine);
    _retryRoutine = {};
}

engine::Task<> ReconnectView::SetUp()
{
    // Example: opening makes the generation 1 and closing during the fade makes it 2, so the check
    // after the fade finds 1 against 2 and starts nothing.
    const uint64_t generation = ++_setUpGeneration;
    engine::Handle<ReconnectView> self(this);
    if (modal) {
        UiTweens::Stop(modal);
        modal->SetAlpha(0);
        co_await UiTweens::Fade(modal, 1, 0.5f).SetEase(engine::Ease::OutQuad);
    }
    // The view may have been destroyed during the fade, so members are touched through the
    // handle's result from here on.
    ReconnectView* view = self.Get();
    if (!view || view->_setUpGeneration != generation)
        co_return;
    view->StopRetrying();
    view->_retryRoutine = engine::Routines::Start(
        [view](engine::CancellationToken token) { return view->CheckConnectionStatus(std::move(token)); },
        "CheckConnectionStatus");
}

engine::Task<> ReconnectView::CheckConnectionStatus(engine::CancellationToken token)
{
    // The loop has no exit condition of its own; it ends through the token when StopRetrying stops
    // the routine.
    while (true) {
        TryReconnecting();
        co_await engine::Delay(ReconnectIntervalInSeconds, token);
    }
}

void ReconnectView::TryReconnecting()
{
    auto* network = NetworkManager::Instance();
    if (!network)
        return;
    // With no network an attempt is skipped, not counted as a failure; the next pass of the loop
    // asks again.
    if (network->IsNetworkAvailable())
        network->Reconnect();
    else
        engine::Debug::Log("NetworkManager.Instance.IsNetworkAvailable = False");
}

void ReconnectView::OnConnectionRestored()
{
    UserServices::CheckDeviceUser();
    Hide();
}

ReconnectView* BuildReconnectView(engine::GameObject* canvas)
{
    auto* root = WidgetFactory::ScreenRoot("Reconnect", canvas)->Owner();
    auto* fade = WidgetFactory::ScreenRoot("Modal", root)->Owner();
    WidgetFactory::Backdrop(fade, { 0, 0, 0, 0.7f });
    auto* panel = WidgetFactory::Panel("Panel", fade, { 0.5f, 0.5f }, { 0, 0 }, { 900, 360 });
    WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -75 }, { 820, 80 }, "Connection lost", 52);
    WidgetFactory::Label("Message", panel->Owner(), { 0.5f, 0.5f }, { 0, -40 }, { 820, 140 },
        "Reconnecting to the game server, please wait...", 34);
    auto* view = root->AddComponent<ReconnectView>();
    view->SetKey(ViewKey::Reconnect);
    view->modal = WidgetFactory::FadeGroup(fade);
    return view;
}

}
