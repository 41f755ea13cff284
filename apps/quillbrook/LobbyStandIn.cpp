/*
 * Builds a plain lobby page, a coloured background with one centred label, and keeps that label
 * current. Start, a later enabling and each chip update all lead to OnAddedToScene, which starts
 * the pinging and writes the text. Disabling drops the subscription and stops the pinging.
 */
#include "LobbyStandIn.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "net/NetworkManager.h"

namespace qb {

LobbyStandIn* LobbyStandIn::Create(engine::GameObject* pageCanvas)
{
    engine::BuildScope scope;
    auto* root = engine::RectTransform::CreateObject("Lobby", pageCanvas);
    root->Stretch();
    root->Owner()->AddComponent<engine::Image>()->SetColor({ 0.08f, 0.2f, 0.35f, 1 });
    auto* label = engine::RectTransform::CreateObject("Player", root);
    label->Stretch();
    auto* view = root->Owner()->AddComponent<LobbyStandIn>();
    view->SetKey(ViewKey::Lobby);
    view->textPlayer = label->Owner()->AddComponent<engine::Text>();
    view->textPlayer->SetFontSize(32);
    view->textPlayer->SetColor({ 1, 1, 1, 1 });
    view->textPlayer->SetAlignment(engine::TextAnchor::MiddleCenter);
    return view;
}

void LobbyStandIn::Start()
{
    SetIsStarted(true);
    OnAddedToScene();
}

void LobbyStandIn::OnEnable()
{
    _subscriptions += UserManager::OnChipsUpdated.Subscribe([this](int64_t) { OnAddedToScene(); });
    // Before Start has set the flag the refresh is left to Start, so the first showing does not
    // run it twice.
    if (IsStarted())
        OnAddedToScene();
}

void LobbyStandIn::OnDisable()
{
    _subscriptions.Reset();
    if (auto* network = NetworkManager::Instance())
        network->StopPinging();
}

void LobbyStandIn::OnAddedToScene()
{
    // Chip updates come through here as well, so a running ping must not be started again.
    if (auto* network = NetworkManager::Instance(); network && !network->IsPinging())
        network->StartPinging();
    auto* user = UserManager::Instance();
    if (textPlayer && user)
        textPlayer->SetText("Lobby\n" + user->Username.value_or("") + "\n" + Helpers::ToCurrency(user->Chips()) + " chips");
}

}
