/*
 * Builds and runs the screen that ends a lost session. The text is chosen each time the view is
 * set up, from the network manager's shutdown state, and the button hands over to that manager's
 * restart.
 */
#include "net/DisconnectedView.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/NetworkManager.h"
#include "ui/WidgetFactory.h"

namespace qb {

void DisconnectedView::Start()
{
    SetIsStarted(true);
    SetUp();
}

void DisconnectedView::OnEnable()
{
    // The subscription is reset in OnDisable, so showing the view again does not make one press
    // restart twice.
    if (buttonRestart)
        _restartSubscription = buttonRestart->OnClick.Subscribe([this] { OnClickRestart(); });
    // Before Start has run, the first set-up is left to Start.
    if (IsStarted())
        SetUp();
}

void DisconnectedView::SetUp()
{
    auto* network = NetworkManager::Instance();
    // Returning here keeps the text already on the label, at first the builder's LayoutText.
    if (!network || !network->IsShutdown() || !textMessage)
        return;
    textMessage->SetText(network->LastShutdownReason() == ShutdownReason::DuplicateSession ? OtherDeviceText : GenericText);
}

void DisconnectedView::OnClickRestart()
{
    // Hiding comes first, so the view closes even when there is no network manager.
    Hide();
    if (auto* network = NetworkManager::Instance())
        network->RestartApp(true, true);
}

DisconnectedView* BuildDisconnectedView(engine::GameObject* canvas)
{
    auto* root = WidgetFactory::ScreenRoot("Disconnected", canvas)->Owner();
    WidgetFactory::Backdrop(root, { 0, 0, 0, 0.75f });
    auto* panel = WidgetFactory::Panel("Panel", root, { 0.5f, 0.5f }, { 0, 0 }, { 1000, 560 });
    WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -75 }, { 900, 80 }, "Disconnected", 52);
    auto* message = WidgetFactory::Label("Message", panel->Owner(), { 0.5f, 0.5f }, { 0, 30 }, { 880, 220 },
        DisconnectedView::LayoutText, 34);
    auto* restart = WidgetFactory::LabelledButton("Restart", panel->Owner(), { 0.5f, 0 }, { 0, 95 }, { 360, 100 },
        "Restart", WidgetFactory::Palette::Accept);
    auto* view = root->AddComponent<DisconnectedView>();
    view->SetKey(ViewKey::Disconnected);
    view->buttonRestart = restart;
    view->textMessage = message;
    return view;
}

}
