/*
 * Runs the screen where the player spends keys on vaults. A click on a card raises the shared
 * OnUnlockVault event; the screen passes the vault to UserServices, and the chips reported later
 * by WhenVaultUnlocked go to ViewManager. Keys are not deducted here: OnRewardTokensUpdated
 * refills the balances and rebuilds the cards. Start does the first fill and entrance animation,
 * and OnEnable repeats the balances and the animation on later openings. BuildRewardCenterView
 * assembles the widgets and supplies BuildVaultRow as the card factory.
 */
#include "economy/rewards/RewardCenterView.h"

#include "account/UserManager.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/EconomyPainter.h"
#include "engine/BuildScope.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <cmath>
#include <numbers>

namespace qb {

using engine::Color;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
// The names are compared with the vault's Color, and the positions index TierColours and each
// card's pictures and colours, so all of these must keep one order.
constexpr const char* Tiers[] = { "Bronze", "Silver", "Gold" };

}

// ---------------------------------------------------------------- vault row

void VaultItem::WhenEnabled()
{
    if (buttonUnlock)
        _listeners += buttonUnlock->OnClick.Subscribe([this] { Unlock().Forget("VaultItem"); });
}

void VaultItem::Fill(const VaultData& vault)
{
    _vault = vault;
    if (textName)
        textName->SetText(vault.Color);
    if (textRangeMin)
        textRangeMin->SetText(Helpers::ToCurrencyWithK(vault.RewardMin) + " - ");
    if (textRangeMax)
        textRangeMax->SetText(Helpers::ToCurrencyWithK(vault.RewardMax));
    if (textCost)
        textCost->SetText(Helpers::ToCurrency(vault.Tokens));
    auto* user = UserManager::Instance();
    // A balance equal to the price is enough, and without a user the button stays off. The result
    // is fixed at this moment, so a new balance needs another Fill.
    if (buttonUnlock)
        buttonUnlock->SetInteractable(user && user->RewardTokens() >= vault.Tokens);
    // Starts one past the last tier, meaning no match. "Silver" gives 1; an unknown name leaves 3,
    // so none of the three pictures is switched on.
    size_t tier = std::size(Tiers);
    for (size_t i = 0; i < std::size(Tiers); ++i)
        if (vault.Color == Tiers[i])
            tier = i;
    for (size_t i = 0; i < tierPictures.size(); ++i)
        Helpers::SetActive(tierPictures[i], i == tier);
    // The no-match value 3 is clamped to 2, so such a vault takes the gold colour instead of
    // reading past the third entry.
    if (textName)
        textName->SetColor(tierColours[std::min<size_t>(tier, 2)]);
}

engine::Task<> VaultItem::Unlock()
{
    // Switched off before the event, so that a second click on this card does not send the request
    // again.
    if (buttonUnlock)
        buttonUnlock->SetInteractable(false);
    OnUnlockVault.Raise(_vault);
    // A token update during this wait may destroy the card, so code added after it must not use
    // members without a handle.
    co_await engine::Delay(0.25);
}

// ---------------------------------------------------------------- screen

void RewardCenterView::Start()
{
    SetIsStarted(true);
    FillBalances();
    ShowAnimation();
    BuildVaults();
}

void RewardCenterView::OnEnable()
{
    View::OnEnable();
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] { HideAnimation().Forget("RewardCenterView"); });
    if (buttonHelp)
        _listeners += buttonHelp->OnClick.Subscribe([this] {
            if (!helpPanel)
                return;
            // A fade-out still running would deactivate the panel when it completes, so it is
            // stopped before the panel is shown again.
            UiTweens::Stop(helpPanel);
            Helpers::SetActive(helpPanel, true);
            UiTweens::Fade(helpPanel, 1, 0.4f);
        });
    if (buttonHelpClose)
        _listeners += buttonHelpClose->OnClick.Subscribe([this] {
            if (!helpPanel)
                return;
            // The completion runs after the fade, when the panel may be gone, so the callback
            // holds a handle instead of the raw pointer.
            engine::Handle<engine::CanvasGroup> panel(helpPanel);
            UiTweens::Fade(helpPanel, 0, 0.4f).OnComplete([panel] { Helpers::SetActive(panel.Get(), false); });
        });
    // The event is static and shared by the cards, so this one subscription also covers cards that
    // BuildVaults creates later.
    _listeners += VaultItem::OnUnlockVault.Subscribe([](const VaultData& vault) { UserServices::UnlockVault(vault); });
    _listeners += EconomyActionDispatcher::WhenVaultUnlocked.Subscribe([](int32_t, int64_t chips) {
        if (auto* views = ViewManager::Instance())
            views->RewardAdded(chips, 0, 0, 0);
    });
    // The cards are rebuilt as well, since each unlock button compares its price with the token
    // balance.
    _listeners += UserManager::OnRewardTokensUpdated.Subscribe([this] {
        FillBalances();
        BuildVaults();
    });
    _listeners += UserManager::OnChipsUpdated.Subscribe([this](int64_t) { FillBalances(); });
    // Skipped until Start has run, because Start does the first fill and animation itself;
    // otherwise both would happen twice on the first opening.
    if (IsStarted()) {
        FillBalances();
        ShowAnimation();
    }
}

void RewardCenterView::FillBalances()
{
    auto* user = UserManager::Instance();
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(user ? user->Chips() : 0));
    if (textKeys)
        textKeys->SetText(Helpers::ToCurrency(user ? user->RewardTokens() : 0));
}

void RewardCenterView::BuildVaults()
{
    if (!vaultContainer || !vaultTemplate)
        return;
    // Old cards have to leave the container first, because BuildVaultRow places each new card by
    // the number of children. With no vault list the container simply stays empty.
    Helpers::DestroyChildren(vaultContainer->Owner());
    auto* rewards = RewardManager::Instance();
    if (!rewards || !rewards->Vaults)
        return;
    for (const auto& vault : *rewards->Vaults)
        if (auto* row = vaultTemplate(vaultContainer->Owner()))
            row->Fill(vault);
}

void RewardCenterView::ShowAnimation()
{
    // Stopping first keeps a closing tween still in flight from working against the new one, and
    // the start value is then set by hand. The background runs from 0 to 0.5 s, the title and
    // content from 0.25 to 0.75 s.
    if (background) {
        UiTweens::Stop(background);
        background->SetAlpha(0);
        UiTweens::Fade(background, 1, 0.5f).SetEase(engine::Ease::OutQuad);
    }
    if (title) {
        UiTweens::Stop(title);
        title->SetLocalScale({ 0, 0, 0 });
        UiTweens::Scale(title, 1, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(0.25f);
    }
    if (content) {
        UiTweens::Stop(content);
        content->SetAlpha(0);
        UiTweens::Fade(content, 1, 0.5f).SetEase(engine::Ease::OutQuad).SetDelay(0.25f);
    }
}

engine::Task<> RewardCenterView::HideAnimation()
{
    // The screen can be destroyed while the coroutine waits, so a handle is taken before the wait
    // and checked before Hide.
    engine::Handle<RewardCenterView> self(this);
    if (title)
        UiTweens::Scale(title, 0, 0.5f).SetEase(engine::Ease::InBack);
    if (content)
        UiTweens::Fade(content, 0, 0.5f).SetEase(engine::Ease::InQuad);
    // This fade ends last, at 0.25 + 0.5 = 0.75 s against 0.5 s for the title and content, so it
    // is the one awaited. Without a background the plain delay lasts equally long.
    if (background)
        co_await UiTweens::Fade(background, 0, 0.5f).SetEase(engine::Ease::InQuad).SetDelay(0.25f);
    else
        co_await engine::Delay(0.75);
    if (self.Get())
        Hide();
}

// ---------------------------------------------------------------- builder

namespace {

constexpr Color TierColours[] = { { 0.8f, 0.5f, 0.25f, 1 }, { 0.8f, 0.82f, 0.86f, 1 }, { 0.96f, 0.78f, 0.32f, 1 } };

// A vault door of the tier's metal: a framed body, a dial and its spokes, and hinges.
std::shared_ptr<const engine::Sprite> VaultPicture(size_t tier)
{
    constexpr int Size = 220;
    const Color metal = TierColours[tier];
    const Color dark { metal.r * 0.5f, metal.g * 0.5f, metal.b * 0.5f, 1 };
    EconomyPainter canvas(Size, Size);
    // Later shapes cover earlier ones, so the order matters. This shadow is offset by 6 from the
    // equally large body drawn next, which leaves a strip of it visible.
    canvas.FillRoundedRect(10, 16, 200, 196, 24, { 0, 0, 0, 0.4f });
    canvas.FillRoundedRect(10, 10, 200, 196, 24, dark);
    canvas.FillRoundedRect(22, 22, 176, 172, 16, metal);
    canvas.StrokeRoundedRect(34, 34, 152, 148, 12, 4, dark);
    canvas.FillCircle(110, 108, 44, dark);
    canvas.FillCircle(110, 108, 36, metal);
    for (int spoke = 0; spoke < 6; ++spoke) {
        // Six steps of 60 degrees around the rim of the dial. Spoke 1 lands at x 110 + 22 = 132
        // and y about 108 + 38 = 146.
        const float angle = spoke * std::numbers::pi_v<float> / 3;
        canvas.FillCircle(110 + std::cos(angle) * 44, 108 + std::sin(angle) * 44, 7, dark);
    }
    canvas.FillCircle(110, 108, 10, dark);
    for (float y : { 60.0f, 156.0f })
        canvas.FillRoundedRect(14, y - 10, 14, 20, 4, dark);
    return canvas.ToSprite(std::string("vault_") + Tiers[tier], std::string("Sprites/Vaults/") + Tiers[tier]);
}

VaultItem* BuildVaultRow(engine::GameObject* parent)
{
    engine::BuildScope scope;
    // The count is taken before the card is added, so the cards land at -400, 0 and 400, with 40
    // between cards 360 wide. The outer edges at 580 fit the container's half-width of 600; the
    // layout is meant for three cards.
    const float x = -400 + 400 * static_cast<float>(parent->ChildCount());
    auto* card = W::FramedPanel("Vault", parent, Centre, { x, 0 }, { 360, 500 }, P::FeltDark, P::Gold, 3);
    auto* row = card->Owner()->AddComponent<VaultItem>();
    // Each card gets all three pictures, and Fill later activates the matching one.
    for (size_t tier = 0; tier < 3; ++tier) {
        auto* rect = W::Rect(std::string("Picture ") + Tiers[tier], card->Owner(), Centre, { 0, 70 }, { 220, 220 });
        auto* image = W::Fill(rect, { 1, 1, 1, 1 });
        image->SetSprite(VaultPicture(tier));
        image->SetRaycastTarget(false);
        row->tierPictures[tier] = rect->Owner();
        row->tierColours[tier] = TierColours[tier];
    }
    row->textName = W::Label("Name", card->Owner(), { 0.5f, 1 }, { 0, -40 }, { 320, 50 }, "", 38);
    W::Label("Win", card->Owner(), Centre, { 0, -70 }, { 320, 30 }, "WIN", 20, P::Muted);
    row->textRangeMin = W::Label("Range Min", card->Owner(), Centre, { -70, -104 }, { 150, 40 }, "", 30, P::Gold,
        engine::TextAnchor::MiddleRight);
    row->textRangeMax = W::Label("Range Max", card->Owner(), Centre, { 80, -104 }, { 150, 40 }, "", 30, P::Gold,
        engine::TextAnchor::MiddleLeft);
    // The button's own text is empty because caption, key icon and price are separate children,
    // and Fill rewrites only the price.
    row->buttonUnlock = W::Button("Unlock", card->Owner(), { 0.5f, 0 }, { 0, 70 }, { 280, 84 }, "", P::Play, 30);
    W::Label("Caption", row->buttonUnlock->Owner(), Centre, { -40, 0 }, { 160, 84 }, "UNLOCK", 30);
    W::Coin("Key", row->buttonUnlock->Owner(), Centre, { 60, 0 }, 36, P::Gold, "K");
    row->textCost = W::Label("Cost", row->buttonUnlock->Owner(), Centre, { 105, 0 }, { 60, 84 }, "", 30);
    return row;
}

engine::Text* Balance(engine::GameObject* parent, Vector2 position, const char* letter, Color colour)
{
    auto* box = W::FramedPanel(std::string("Balance ") + letter, parent, Centre, position, { 300, 70 }, P::Wood, colour, 3);
    W::Coin("Icon", box->Owner(), { 0, 0.5f }, { 38, 0 }, 44, colour, letter);
    return W::Label("Amount", box->Owner(), Centre, { 24, 0 }, { 220, 60 }, "", 32);
}

}

RewardCenterView* BuildRewardCenterView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Reward Centre", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root, { 0.02f, 0.12f, 0.08f, 0.94f });
    auto* view = root->AddComponent<RewardCenterView>();
    view->background = WidgetFactory::FadeGroup(backdrop->Owner());
    auto* panel = W::FramedPanel("Panel", root, Centre, { 0, -20 }, { 1360, 880 }, P::Felt, P::Gold, 6);
    view->content = WidgetFactory::FadeGroup(panel->Owner());
    // A child of the root rather than of the panel, so its scaling stays independent of the fade
    // on the panel's group.
    auto* title = W::Label("Title", root, Centre, { 0, 455 }, { 900, 90 }, "REWARD CENTRE", 68, P::Gold);
    view->title = title->GetComponent<engine::RectTransform>();
    view->textChips = Balance(panel->Owner(), { -170, 330 }, "$", P::Gold);
    view->textKeys = Balance(panel->Owner(), { 170, 330 }, "K", P::Gem);
    W::Label("Hint", panel->Owner(), Centre, { 0, 250 }, { 1000, 40 }, "Spend your keys to open a vault full of chips!", 28,
        P::Cream);
    view->vaultContainer = W::Rect("Vaults", panel->Owner(), Centre, { 0, -110 }, { 1200, 520 });
    view->vaultTemplate = BuildVaultRow;
    view->buttonClose = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);
    view->buttonHelp = W::Button("Help", panel->Owner(), { 0, 1 }, { 50, -50 }, { 70, 70 }, "?", P::WoodLight, 36);

    auto* help = W::Area("Help Panel", root, { 0, 0 }, { 1, 1 });
    W::Fill(help, { 0, 0, 0, 0.85f });
    W::Label("Text", help->Owner(), Centre, { 0, 40 }, { 1000, 300 },
        "Keys come with new levels, challenges and other rewards. Each vault costs the keys shown on its button and "
        "pays a number of chips within its range.", 34, P::Cream)->SetWrap(true);
    view->buttonHelpClose = W::Button("Help Close", help->Owner(), Centre, { 0, -200 }, { 240, 80 }, "GOT IT", P::Play, 30);
    view->helpPanel = WidgetFactory::FadeGroup(help->Owner());
    // Starts transparent and inactive: the help button activates the panel and fades it up from 0.
    view->helpPanel->SetAlpha(0);
    help->Owner()->SetActive(false);
    view->SetKey(ViewKey::RewardCenter);
    return view;
}

}
