/*
 * Drives an on-screen strip from the network manager's lost and restored events. The builder
 * creates the strip with its two icons and hands their fade groups to the view, which listens
 * while it is enabled. Either event starts a coroutine that first hides both icons. A loss then
 * brings in the strip followed by the disconnected icon; a return brings in the connected icon,
 * waits, and fades the strip out.
 */
#include "net/NetworkStatusView.h"

#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "net/NetworkManager.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"

namespace qb {

void NetworkStatusView::WhenStarted()
{
    if (modal)
        modal->SetAlpha(0);
}

void NetworkStatusView::WhenEnabled()
{
    _networkSubscriptions += NetworkManager::OnNetworkLost.Subscribe([this] { NetworkLost().Forget("NetworkStatusView"); });
    _networkSubscriptions += NetworkManager::OnNetworkRestored.Subscribe([this] { NetworkRestored().Forget("NetworkStatusView"); });
}

void NetworkStatusView::HideIcons()
{
    for (auto* icon : { iconConnected, iconDisconnected })
        if (icon)
            icon->SetAlpha(0);
}

engine::Task<> NetworkStatusView::NetworkLost()
{
    HideIcons();
    // The fade below suspends this coroutine and the icon may be destroyed meanwhile, so it is
    // reached through a handle and tested again afterwards.
    engine::Handle<engine::CanvasGroup> disconnected(iconDisconnected);
    if (modal) {
        // Without the stop, a fade still running on the strip, such as the closing one of
        // NetworkRestored, would keep changing the alpha set here.
        UiTweens::Stop(modal);
        modal->SetAlpha(0);
        co_await UiTweens::Fade(modal, 1, 0.25f).SetEase(engine::Ease::OutQuad);
    }
    if (auto* icon = disconnected.Get())
        UiTweens::Fade(icon, 1, 0.5f).SetEase(engine::Ease::OutQuad);
}

engine::Task<> NetworkStatusView::NetworkRestored()
{
    HideIcons();
    engine::Handle<engine::CanvasGroup> strip(modal);
    if (iconConnected) {
        UiTweens::Stop(iconConnected);
        co_await UiTweens::Fade(iconConnected, 1, 0.5f).SetEase(engine::Ease::OutQuad);
    }
    co_await engine::DelayRealtime(2.0);
    if (auto* group = strip.Get()) {
        UiTweens::Stop(group);
        UiTweens::Fade(group, 0, 0.5f).SetEase(engine::Ease::OutQuad);
    }
}

namespace {

engine::CanvasGroup* StatusIcon(const char* name, engine::GameObject* strip, const char* text, engine::Color colour)
{
    auto* icon = engine::RectTransform::CreateObject(name, strip);
    icon->Stretch();
    WidgetFactory::Panel("Dot", icon->Owner(), { 0, 0.5f }, { 50, 0 }, { 36, 36 }, colour);
    WidgetFactory::Label("Label", icon->Owner(), { 0.5f, 0.5f }, { 30, 0 }, { 520, 60 }, text, 32,
        engine::TextAnchor::MiddleLeft, engine::Color::White());
    return WidgetFactory::FadeGroup(icon->Owner());
}

}

NetworkStatusView* BuildNetworkStatusView(engine::GameObject* canvas)
{
    auto* strip = WidgetFactory::Panel("Network Status", canvas, { 0.5f, 0 }, { 0, 60 }, { 640, 80 }, WidgetFactory::Palette::Strip);
    auto* view = strip->Owner()->AddComponent<NetworkStatusView>();
    view->modal = WidgetFactory::FadeGroup(strip->Owner());
    // The strip stays in the scene at alpha 0, so it must let touches through to whatever lies
    // beneath it.
    view->modal->SetBlocksRaycasts(false);
    view->iconDisconnected = StatusIcon("Disconnected Icon", strip->Owner(), "No network connection", { 0.85f, 0.25f, 0.2f, 1 });
    view->iconConnected = StatusIcon("Connected Icon", strip->Owner(), "Connected", { 0.3f, 0.8f, 0.4f, 1 });
    return view;
}

}
