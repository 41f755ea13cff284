/*
 * Reads a table invitation from JSON, shows it in a banner and answers its two buttons. Fill puts
 * a request into the widgets and first works out the saloon when the server named none. The click
 * handlers keep no copy of the request but ask OnShow for it at the moment of the click.
 * BuildGameRequestView creates the widgets and hands them to the view; Fill and ListenToButtons
 * pass over a widget pointer that is null.
 */
#include "progression/GameRequestView.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "lobby/LobbyManager.h"
#include "net/LobbyServices.h"
#include "progression/FriendScreens.h"
#include "progression/SocialFrame.h"
#include "ui/FacebookImageLoader.h"

namespace qb {

using J = JsonExtensions;
using W = LobbyWidgets;
using P = LobbyPalette;

GameRequestData GameRequestData::FromJson(const nlohmann::json& json)
{
    GameRequestData data;
    data.Id = J::GetInt(json, "id");
    data.InviterPlId = J::GetInt(json, "inv_pl_id");
    const auto& name = json.at("inv_name");
    // The key has to be present, since at throws without it, but its value may be null. Such an
    // inviter has no name, and Fill shows an empty text.
    data.InviterName = name.is_null() ? std::nullopt : std::optional<std::string>(J::GetString(json, "inv_name"));
    data.InviterAvatarId = J::GetInt(json, "inv_avatar_id");
    data.Cost = J::GetLong(json, "cost");
    // -1 stands for an unknown saloon and makes Fill look it up from the cost.
    data.SaloonId = J::GetInt(json, "saloon_id", -1);
    return data;
}

std::string GameRequestView::TableBackgroundPath(int32_t saloonId)
{
    // Saloon 3 gives "Sprites/Lobby/Saloons/saloon_table_item_bg_3@0,5x"; the comma belongs to the
    // resource name.
    return "Sprites/Lobby/Saloons/saloon_table_item_bg_" + std::to_string(saloonId) + "@0,5x";
}

void GameRequestView::Fill(GameRequestData& request)
{
    auto& shown = request;
    // The id found is written into the request itself, as shown is a reference to it. Without a
    // lobby manager it stays -1 and the background step below is skipped.
    if (shown.SaloonId == -1)
        if (auto* lobby = LobbyManager::Instance())
            shown.SaloonId = lobby->FindSaloonIdFromCost(shown.Cost);
    if (textInviter)
        textInviter->SetText(shown.InviterName.value_or(""));
    if (textGameCost)
        textGameCost->SetText(Helpers::ToCurrencyWithM(shown.Cost));
    if (facebookImageLoader)
        facebookImageLoader->Load("", shown.InviterAvatarId);
    // When no sprite can be loaded, the image keeps the one it has.
    if (tableBg && shown.SaloonId >= 0)
        if (auto sprite = engine::Resources::LoadSprite(TableBackgroundPath(shown.SaloonId)))
            tableBg->SetSprite(sprite);
}

void GameRequestView::ListenToButtons()
{
    if (buttonConfirm)
        _buttons += buttonConfirm->OnClick.Subscribe([this] {
            if (!OnShow())
                return;
            // The join uses the invitation's id, not the saloon's, and reads it before the fade
            // begins to take the banner away.
            LobbyServices::JoinTable(OnShow()->Id);
            FadeOut();
        });
    if (buttonDeny)
        _buttons += buttonDeny->OnClick.Subscribe([this] {
            // Declining sends nothing from here; it only closes the banner.
            if (OnShow())
                FadeOut();
        });
}

GameRequestView* BuildGameRequestView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = engine::RectTransform::CreateObject("GameRequest", canvas);
    root->Stretch();
    auto* banner = W::FramedPanel("Banner", root->Owner(), { 0.5f, 1 }, { 0, -100 }, { 1000, 150 }, P::Wood, P::Gold, 5);
    auto* view = root->Owner()->AddComponent<GameRequestView>();
    view->SetKey(ViewKey::GameRequest);
    view->container = banner;
    view->fade = banner->Owner()->AddComponent<engine::CanvasGroup>();
    // The background is drawn on the panel's inner area, found by name, so FramedPanel has to
    // create a child called "Inner".
    view->tableBg = banner->Owner()->Find("Inner")->GetComponent<engine::Image>();
    view->facebookImageLoader = BuildPlayerPicture(banner->Owner(), { 0, 0.5f }, { 80, 0 }, 110);
    W::Label("Caption", banner->Owner(), { 0, 0.5f }, { 370, 36 }, { 400, 34 }, "INVITES YOU TO A TABLE", 22, P::Muted,
        engine::TextAnchor::MiddleLeft);
    view->textInviter = W::Label("Inviter", banner->Owner(), { 0, 0.5f }, { 370, -4 }, { 400, 46 }, "", 34, P::Gold,
        engine::TextAnchor::MiddleLeft);
    W::Coin("ChipIcon", banner->Owner(), { 0, 0.5f }, { 192, -44 }, 30, P::Gold, "$");
    view->textGameCost = W::Label("Cost", banner->Owner(), { 0, 0.5f }, { 330, -44 }, { 240, 34 }, "", 26, P::Cream,
        engine::TextAnchor::MiddleLeft);
    view->buttonConfirm = W::Button("Join", banner->Owner(), { 1, 0.5f }, { -270, 0 }, { 160, 70 }, "JOIN", P::Play, 26);
    view->buttonDeny = W::Button("Decline", banner->Owner(), { 1, 0.5f }, { -95, 0 }, { 150, 70 }, "DECLINE", P::Red, 22);
    return view;
}

}
