/*
 * Draws the current saloon's game templates as a centred grid of cards and runs the popup around
 * that grid. An arrow click only asks the server to join the neighbouring saloon; the popup moves
 * on when LobbyManager announces the join, which leads through SetCurrentSaloon and SetTables to
 * FillTemplates. In between, _isChangingSaloon keeps both arrows off and the loading screen covers
 * the cards. A separate routine can ask for the table list at a fixed interval until it is
 * stopped.
 */
#include "lobby/LobbyTemplateSelector.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyManager.h"
#include "lobby/SaloonTabs.h"
#include "net/LobbyServices.h"
#include "ui/UiTweens.h"

namespace qb {

namespace {

constexpr float CardColumnStep = 264;
constexpr float CardRowStep = 350;
constexpr size_t CardsPerRow = 4;

}

void LobbyTemplateSelector::WhenEnabled()
{
    // The handler dereferences the template at once, so the event must carry a non-null one.
    _subscriptions += GameTemplateItem::OnPlayGameTemplate.Subscribe(
        [](const GameTemplateRef& gameTemplate) { LobbyServices::JoinMatchMaking(*gameTemplate); });
}

void LobbyTemplateSelector::Reset() { Helpers::DestroyChildren(Owner()); }

void LobbyTemplateSelector::FillTemplates()
{
    // Old cards go first, so a call without a current saloon leaves the grid empty instead of
    // showing the previous saloon's cards.
    Reset();
    auto* lobby = LobbyManager::Instance();
    if (!lobby || !lobby->CurrentSaloon) {
        engine::Debug::LogWarning("FillTemplates: there is no current saloon");
        return;
    }
    _isFillingTemplates = true;
    const auto& templates = lobby->CurrentSaloon->GameTemplates();
    // Rounds up: 10 templates give (10 + 3) / 4 = 3 rows. An empty list gives 0 rows, and the loop
    // below does not run.
    const size_t rows = (templates.size() + CardsPerRow - 1) / CardsPerRow;
    for (size_t k = 0; k < templates.size(); ++k) {
        auto* card = GameTemplateItem::Create(Owner());
        card->Owner()->SetName(std::to_string(templates[k]->Cost));
        card->UpdateGameTemplateData(templates[k]);
        const size_t row = k / CardsPerRow;
        // The last row may be short and is centred on its own count. The subtraction cannot wrap,
        // because row * CardsPerRow is at most k, which is below the size.
        const size_t inRow = std::min(CardsPerRow, templates.size() - row * CardsPerRow);
        auto* rect = engine::RectTransform::Of(card->Owner());
        // Offsets are from the grid's centre. With 10 templates, card 0 lands at (-396, 350); card
        // 9 is in row 2 with two cards, so it lands at (132, -350). The casts to float come before
        // the subtractions, as unsigned values would wrap below zero.
        rect->SetAnchoredPosition({ (float(k % CardsPerRow) - (float(inRow) - 1) / 2) * CardColumnStep,
            ((float(rows) - 1) / 2 - float(row)) * CardRowStep });
        rect->SetLocalScale({ 0, 0, 0 });
        // Each card starts later than the one before it. At the default 0.1 delay and 0.25
        // duration, card 9 starts at 0.9 s and ends at 1.15 s.
        AnimationHelpers::ScaleTo(rect, { 1, 1, 1 }, gameTemplateScaleDuration, engine::Ease::OutExpo)
            .SetDelay(float(k) * gameTemplateScaleDelay);
    }
    // Covers only the creation loop; the scale tweens are still running when this turns false.
    _isFillingTemplates = false;
}

void LobbyTemplateSelectorPopup::WhenEnabled()
{
    _subscriptions += LobbyManager::OnJoinedSaloon.Subscribe([this] {
        if (auto* lobby = LobbyManager::Instance())
            SetCurrentSaloon(lobby->CurrentSaloon);
    });
    if (buttonClose)
        _subscriptions += buttonClose->OnClick.Subscribe([this] { Hide(); });
    if (buttonNext)
        _subscriptions += buttonNext->OnClick.Subscribe([this] {
            // The saloon is read at click time, so one subscription serves every saloon the popup
            // moves to. At the end of the list ChangeSaloon gets null and returns.
            if (_currentSaloon)
                ChangeSaloon(_currentSaloon->NextSaloon());
        });
    if (buttonPrev)
        _subscriptions += buttonPrev->OnClick.Subscribe([this] {
            if (_currentSaloon)
                ChangeSaloon(_currentSaloon->PrevSaloon());
        });
}

void LobbyTemplateSelectorPopup::WhenAddedToScene()
{
    // Puts the popup in its loading state before the first fill; SetTables, reached through
    // SetCurrentSaloon below, ends it.
    _isChangingSaloon = true;
    RefreshNextPrevButtonStates();
    ToggleSaloonLoading(true);
    Animate();
    auto* lobby = LobbyManager::Instance();
    SetCurrentSaloon(lobby ? lobby->CurrentSaloon : nullptr);
}

void LobbyTemplateSelectorPopup::WhenDisabled()
{
    _subscriptions.Reset();
    StopRefreshTables();
}

void LobbyTemplateSelectorPopup::SetCurrentSaloon(const SaloonRef& saloon)
{
    // Must come first, since both the arrows and the header texts are worked out from this field.
    // The cards are not: FillTemplates reads the lobby's own CurrentSaloon.
    _currentSaloon = saloon;
    RefreshNextPrevButtonStates();
    UpdateSaloonDetails();
    SetTables();
}

void LobbyTemplateSelectorPopup::SetTables()
{
    if (lobbyTemplateSelector)
        lobbyTemplateSelector->Reset();
    // Cleared before the refresh below, which would otherwise keep the arrows disabled.
    _isChangingSaloon = false;
    RefreshNextPrevButtonStates();
    ToggleSaloonLoading(false);
    StopRefreshTables();
    if (lobbyTemplateSelector) {
        lobbyTemplateSelector->Owner()->SetActive(true);
        lobbyTemplateSelector->FillTemplates();
    }
}

void LobbyTemplateSelectorPopup::RefreshNextPrevButtonStates()
{
    if (buttonNext)
        buttonNext->SetInteractable(!_isChangingSaloon && _currentSaloon && _currentSaloon->NextSaloon());
    if (buttonPrev)
        buttonPrev->SetInteractable(!_isChangingSaloon && _currentSaloon && _currentSaloon->PrevSaloon());
}

void LobbyTemplateSelectorPopup::UpdateSaloonDetails()
{
    if (!_currentSaloon)
        return;
    textSaloonName->SetText(_currentSaloon->Name);
    textSaloonBets->SetText(Helpers::ToCurrencyWithK(_currentSaloon->TableMin) + " - "
        + Helpers::ToCurrencyWithK(_currentSaloon->TableMax) + " Bets");
}

void LobbyTemplateSelectorPopup::ChangeSaloon(const SaloonRef& saloon)
{
    if (!saloon)
        return;
    try {
        _isChangingSaloon = true;
        RefreshNextPrevButtonStates();
        ToggleSaloonLoading(true);
        // Only sends the request. _currentSaloon keeps its old value until OnJoinedSaloon arrives.
        LobbyServices::JoinSaloon(saloon->Id);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "ChangeSaloon");
    }
}

void LobbyTemplateSelectorPopup::ToggleSaloonLoading(bool pending)
{
    if (headerGroup)
        headerGroup->SetAlpha(pending ? 0.8f : 1);
    if (!saloonLoadingScreen)
        return;
    if (pending) {
        AnimationHelpers::Appear(saloonLoadingScreen.Get(), 1, 0.4f);
        return;
    }
    AnimationHelpers::Disappear(saloonLoadingScreen.Get(), 0, 0.4f).OnComplete([screen = saloonLoadingScreen] {
        // An Appear begun during the fade leaves the alpha above 0, and the screen then has to
        // stay active.
        if (screen && screen->Alpha() <= 0)
            screen->Owner()->SetActive(false);
    });
}

void LobbyTemplateSelectorPopup::Animate()
{
    // Stops tweens left from an earlier Hide, which would work against the start values set below.
    UiTweens::Stop(canvasGroup.Get());
    UiTweens::Stop(header.Get());
    canvasGroup->SetAlpha(0);
    header->SetLocalScale({ 0, 0, 0 });
    UiTweens::Fade(canvasGroup.Get(), 1, 0.5f).SetEase(engine::Ease::OutQuart);
    UiTweens::Scale(header.Get(), 1, 0.25f).SetEase(engine::Ease::OutBack).SetDelay(0.1f);
}

void LobbyTemplateSelectorPopup::Hide()
{
    if (lobbyTemplateSelector)
        lobbyTemplateSelector->Reset();
    // Closes in two steps, header scale and then page fade, 0.25 s each. The popup's object stays
    // active until the second ends, and the handle is tested in both callbacks because they run
    // later.
    UiTweens::Scale(header.Get(), 0, 0.25f).SetEase(engine::Ease::InBack).OnComplete([popup = engine::Handle<LobbyTemplateSelectorPopup>(this)] {
        if (!popup)
            return;
        UiTweens::Fade(popup->canvasGroup.Get(), 0, 0.25f).SetEase(engine::Ease::OutQuart).OnComplete([popup] {
            if (popup)
                popup->Owner()->SetActive(false);
        });
    });
}

namespace {

engine::Task<> RefreshTables(LobbyTemplateSelectorPopup* popup, engine::CancellationToken token)
{
    while (true) {
        // The saloon is read on every pass, so a running routine follows a saloon change; with no
        // saloon the request gets null.
        LobbyServices::GetTableList(popup->CurrentSaloon().get());
        co_await engine::Delay(LobbyTemplateSelectorPopup::RefreshTableInterval, token);
    }
}

}

void LobbyTemplateSelectorPopup::StartRefreshTables()
{
    StopRefreshTables();
    // The coroutine takes the popup and token as parameters, which are copied into its frame. Were
    // the lambda itself a coroutine, its captured this would live in the lambda object and could
    // be gone after the first suspension.
    _refresh = engine::Routines::Start([this](engine::CancellationToken token) { return RefreshTables(this, token); }, "TemplateSelectorRefresh");
}

void LobbyTemplateSelectorPopup::StopRefreshTables()
{
    if (_refresh.IsValid())
        engine::Routines::Stop(_refresh);
    _refresh = {};
}

}
