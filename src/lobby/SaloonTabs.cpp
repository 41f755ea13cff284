/*
 * Lets the player choose a saloon by tab and a target score by chip, then shows the matching game
 * templates as cards that can be joined. A tab click or the automatic choice sends a join request;
 * the joined event rebuilds the chips and refills the cards from the lobby's current saloon. Chips
 * and cards report through static events, which the two controllers turn into a new filter or a
 * matchmaking request. While cards scale in, a shared filling event keeps the chips from being
 * clicked.
 */
#include "lobby/SaloonTabs.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "economy/chests/ChestManager.h"
#include "lobby/LobbyChests.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyWidgets.h"
#include "net/LobbyServices.h"
#include "table/model/GameManager.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Vector2 CardSize { 240, 330 };
constexpr float CardGap = 24;
constexpr Vector2 ChipSize { 120, 56 };
constexpr float ChipGap = 16;
constexpr float ChestGap = 10;

// Children laid out in a centred row.
float RowX(size_t index, size_t count, float width, float gap)
{
    // The row is centred on 0: three 240-wide cards with a gap of 24 stand at -264, 0 and 264, two
    // at -132 and 132. The casts come first because unsigned subtraction would wrap for items left
    // of the centre.
    return (float(index) - (float(count) - 1) / 2) * (width + gap);
}

std::string Grouped(int64_t amount) { return Helpers::ToCurrency(amount); }

}

// ---------------------------------------------------------------- tab

void LobbySaloonTabButton::SetIsOn(bool on)
{
    _isOn = on;
    UpdateState();
}

void LobbySaloonTabButton::SetSaloonName(const std::string& name)
{
    if (textSaloonName)
        textSaloonName->SetText(name);
}

void LobbySaloonTabButton::OnEnable()
{
    // Only the normal look listens, and it is hidden while the tab is on, so a click on the
    // current tab raises nothing.
    if (buttonNormal)
        _onClick = buttonNormal->OnClick.Subscribe([this] { OnSelectSaloon.Raise(_saloonId); });
    UpdateState();
}

void LobbySaloonTabButton::OnDisable() { _onClick.Reset(); }

void LobbySaloonTabButton::UpdateState()
{
    Helpers::SetActive(buttonSelected.Get(), _isOn);
    Helpers::SetActive(buttonNormal.Get(), !_isOn);
    if (textSaloonName)
        textSaloonName->SetColor(_isOn ? Color { 1, 1, 1, 1 } : Color { 0.5f, 0.5f, 0.5f, 1 });
}

// ---------------------------------------------------------------- target chips

TargetScoreItem* TargetScoreItem::Create(engine::GameObject* parent)
{
    engine::BuildScope scope;
    auto* frame = LobbyWidgets::FramedPanel("TargetScore", parent, { 0.5f, 0.5f }, { 0, 0 }, ChipSize,
        LobbyPalette::FeltDark, LobbyPalette::Gold, 2);
    auto* item = frame->Owner()->AddComponent<TargetScoreItem>();
    item->button = frame->Owner()->AddComponent<engine::Button>();
    item->image = frame->Owner()->Find("Inner")->GetComponent<engine::Image>();
    item->textScore = LobbyWidgets::Label("Score", frame->Owner(), { 0.5f, 0.5f }, { -20, 0 }, { 60, 40 }, "", 28,
        LobbyPalette::Cream, engine::TextAnchor::MiddleRight);
    item->textPts = LobbyWidgets::Label("Pts", frame->Owner(), { 0.5f, 0.5f }, { 36, -2 }, { 44, 30 }, "pts", 18,
        LobbyPalette::Cream, engine::TextAnchor::MiddleLeft);
    return item;
}

void TargetScoreItem::SetScore(int32_t score)
{
    _score = score;
    if (textScore)
        textScore->SetText(std::to_string(score));
}

void TargetScoreItem::SetSelected(bool selected)
{
    _selected = selected;
    if (image)
        image->SetColor(selected ? LobbyPalette::Gold : Color { LobbyPalette::FeltDark.r, LobbyPalette::FeltDark.g, LobbyPalette::FeltDark.b, 1 });
    const Color ink = selected ? LobbyPalette::Ink : LobbyPalette::Cream;
    if (textScore)
        textScore->SetColor(ink);
    if (textPts)
        textPts->SetColor(ink);
}

void TargetScoreItem::WhenEnabled()
{
    if (button)
        _subscriptions += button->OnClick.Subscribe([this] { Clicked(); });
    // The event is static, so each enabled chip hears it. A click during a fill would destroy
    // cards that are still appearing and start over.
    _subscriptions += LobbySaloonTabController::OnFillingTemplatesUpdated.Subscribe([this](bool filling) {
        if (button)
            button->SetInteractable(!filling);
    });
}

void TargetScoreItem::Clicked()
{
    // The selected chip stays silent, as its event would rebuild the same cards.
    if (!_selected)
        OnTargetScoreSelected.Raise(_score);
}

void TargetScoreController::WhenEnabled()
{
    // The scores are read from the current saloon at the moment of the event, so CurrentSaloon
    // must be set before the event is raised.
    _subscriptions += LobbyManager::OnJoinedSaloon.Subscribe([this] {
        auto* lobby = LobbyManager::Instance();
        if (lobby && lobby->CurrentSaloon)
            SetTargetScores(lobby->CurrentSaloon->TargetScores());
    });
    _subscriptions += TargetScoreItem::OnTargetScoreSelected.Subscribe([this](int32_t points) { SelectTargetScore(points); });
}

void TargetScoreController::DestroyItems()
{
    for (auto& item : _targetScoreItems)
        if (item)
            engine::Destroy(item->Owner());
    _targetScoreItems.clear();
}

// Replaces the chips with one per score and selects the first. Scores of 50, 100 and 250 give
// chips at x -136, 0 and 136, with 50 selected. An empty list leaves no chips and raises nothing,
// so listeners keep their earlier points.
void TargetScoreController::SetTargetScores(const std::vector<int32_t>& scores)
{
    DestroyItems();
    for (size_t i = 0; i < scores.size(); ++i) {
        auto* item = TargetScoreItem::Create(Owner());
        engine::RectTransform::Of(item->Owner())->SetAnchoredPosition({ RowX(i, scores.size(), ChipSize.x, ChipGap), 0 });
        item->SetScore(scores[i]);
        _targetScoreItems.emplace_back(item);
    }
    if (scores.empty())
        return;
    Select(0);
    // False because the join event that brings these scores has its own card fill, so none is
    // asked for here.
    OnTargetPointsUpdated.Raise(scores.front(), false);
}

void TargetScoreController::Select(size_t index)
{
    for (size_t i = 0; i < _targetScoreItems.size(); ++i)
        if (_targetScoreItems[i])
            _targetScoreItems[i]->SetSelected(i == index);
}

// Matches by value where Select goes by position, so equal scores would light up together. The
// true asks for a refill, since a chip click has no join to trigger one.
void TargetScoreController::SelectTargetScore(int32_t points)
{
    for (auto& item : _targetScoreItems)
        if (item)
            item->SetSelected(item->Score() == points);
    OnTargetPointsUpdated.Raise(points, true);
}

// ---------------------------------------------------------------- template card

GameTemplateItem* GameTemplateItem::Create(engine::GameObject* parent)
{
    engine::BuildScope scope;
    auto* card = LobbyWidgets::FramedPanel("GameTemplate", parent, { 0.5f, 0.5f }, { 0, 0 }, CardSize,
        LobbyPalette::Cream, LobbyPalette::Gold, 4);
    auto* item = card->Owner()->AddComponent<GameTemplateItem>();
    auto* band = LobbyWidgets::Rect("Band", card->Owner(), { 0.5f, 1 }, { 0, -44 }, { CardSize.x - 8, 80 });
    item->imageBg = LobbyWidgets::Fill(band, LobbyPalette::SaloonColour(1));
    item->imageBg->SetRaycastTarget(false);
    // Tier decorations: tier i shows i brass pips.
    for (int tier = 1; tier <= 4; ++tier) {
        // Tier 3 puts its pips at -22, 0 and 22. The four rows share one place, and
        // UpdateGameTemplateData leaves at most one of them active.
        auto* pips = LobbyWidgets::Rect("Tier" + std::to_string(tier), band->Owner(), { 0.5f, 1 }, { 0, -16 }, { 120, 16 });
        for (int pip = 0; pip < tier; ++pip)
            LobbyWidgets::Fill(LobbyWidgets::Rect("Pip", pips->Owner(), { 0.5f, 0.5f }, { RowX(size_t(pip), size_t(tier), 14, 8), 0 }, { 14, 14 }),
                LobbyPalette::Gold)->SetRaycastTarget(false);
        item->tierImages.emplace_back(pips->Owner());
    }
    LobbyWidgets::Coin("Coin", band->Owner(), { 0.5f, 0.5f }, { -78, -10 }, 40, LobbyPalette::Gold, "$");
    item->textCost = LobbyWidgets::Label("Cost", band->Owner(), { 0.5f, 0.5f }, { 22, -10 }, { 150, 50 }, "", 40,
        LobbyPalette::Cream, engine::TextAnchor::MiddleCenter);
    LobbyWidgets::Label("To", card->Owner(), { 0.5f, 1 }, { 0, -104 }, { 200, 24 }, "PLAY TO", 20, LobbyPalette::Muted);
    item->textTargetScore = LobbyWidgets::Label("Target", card->Owner(), { 0.5f, 1 }, { 0, -136 }, { 200, 42 }, "", 38,
        LobbyPalette::Ink);
    LobbyWidgets::Label("Points", card->Owner(), { 0.5f, 1 }, { 0, -166 }, { 200, 22 }, "POINTS", 18, LobbyPalette::Muted);
    item->textMaxPointGapMultiplier = LobbyWidgets::Label("Multiplier", card->Owner(), { 0.5f, 1 }, { -50, -198 },
        { 110, 32 }, "", 26, LobbyPalette::Red);
    LobbyWidgets::Label("MultiplierCaption", card->Owner(), { 0.5f, 1 }, { -50, -221 }, { 110, 18 }, "MAX WIN", 14,
        LobbyPalette::Muted);
    item->jokers = LobbyWidgets::Button("Jokers", card->Owner(), { 0.5f, 1 }, { 56, -206 }, { 96, 34 }, "JOKERS",
        LobbyPalette::Red, 16);
    item->chestHolder = LobbyWidgets::Rect("Chests", card->Owner(), { 0.5f, 1 }, { 0, -252 }, { 220, LockedChest::IconHeight })->Owner();
    item->btnJoin = LobbyWidgets::Button("Join", card->Owner(), { 0.5f, 0 }, { 0, 32 }, { 190, 46 }, "PLAY", LobbyPalette::Play, 26);
    // Over the card's figures, above the chest row, until a chest icon is tapped.
    item->chestContentDisplayer = ChestContentDisplayer::Create(card->Owner(), { 0, -16 });
    return item;
}

// Hides the chest panel until an icon asks for it and colours the band after the current saloon.
// No saloon, or an id outside 1 to 4, gets colour 1, so id 7 looks like saloon 1.
void GameTemplateItem::WhenStarted()
{
    if (chestContentDisplayer)
        chestContentDisplayer->Hide(0);
    auto* lobby = LobbyManager::Instance();
    const int saloonId = lobby && lobby->CurrentSaloon ? lobby->CurrentSaloon->Id : 1;
    if (imageBg)
        imageBg->SetColor(LobbyPalette::SaloonColour(saloonId >= 1 && saloonId <= 4 ? saloonId : 1));
}

void GameTemplateItem::WhenEnabled()
{
    // A null button is skipped and not tried again until the next enabling, so the handles must be
    // set before the card is enabled.
    if (btnJoin)
        _subscriptions += btnJoin->OnClick.Subscribe([this] { OnClickJoin(); });
    if (jokers)
        _subscriptions += jokers->OnClick.Subscribe([this] { OnClickJoker(); });
}

// Stores the template and fills the card from it. A null template only clears the stored data,
// which makes the join button do nothing while the old texts stay. The text handles are used
// unchecked, so they must be set, as Create does.
void GameTemplateItem::UpdateGameTemplateData(const GameTemplateRef& gameTemplate)
{
    _gameTemplateData = gameTemplate;
    if (!gameTemplate)
        return;
    textCost->SetText(Helpers::ToCurrencyWithK(gameTemplate->Cost));
    textTargetScore->SetText(Grouped(gameTemplate->TargetPoints));
    Helpers::SetActive(jokers.Get(), gameTemplate->HasJokers);
    // tierImages[0] stands for tier 1, so a template of tier 3 shows index 2 alone; a tier outside
    // 1 to 4 shows no pips.
    for (size_t i = 0; i < tierImages.size(); ++i)
        Helpers::SetActive(tierImages[i].Get(), gameTemplate->Tier == int32_t(i + 1));
    // A failed lookup is logged and leaves the text empty, and the card still gets its chests. Let
    // through, the exception would break off the whole row of cards in FillGameTemplates after the
    // fill was announced. A multiplier of 3 reads 3x.
    std::string multiplier;
    try {
        if (auto* game = GameManager::Instance())
            multiplier = fmt::format("{}x", game->GetMaxMultiplierForPointGapModifier(gameTemplate->PointGapModifierId));
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Max multiplier of game template " + std::to_string(gameTemplate->Id));
    }
    textMaxPointGapMultiplier->SetText(multiplier);
    UpdateChests(*gameTemplate);
}

// One locked-chest icon per chest kind that can drop here, in a centred row.
void GameTemplateItem::UpdateChests(const GameTemplateData& gameTemplate)
{
    // These subscriptions belong to the icons about to be destroyed. Held apart from
    // _subscriptions, they can be reset here without losing the join and joker clicks, and they
    // outlast a disable, which matters because WhenEnabled does not make them again.
    _chestTaps.Reset();
    if (!chestHolder)
        return;
    Helpers::DestroyChildren(chestHolder.Get());
    auto* chests = ChestManager::Instance();
    const auto* kinds = chests ? chests->GetChestsAvailableForGameTemplate(gameTemplate.Id) : nullptr;
    if (!kinds)
        return;
    for (size_t i = 0; i < kinds->size(); ++i) {
        auto* icon = LockedChest::Create(chestHolder.Get());
        engine::RectTransform::Of(icon->Owner())->SetAnchoredPosition({ RowX(i, kinds->size(), LockedChest::IconWidth, ChestGap), 0 });
        icon->UpdateData((*kinds)[i]);
        _chestTaps += icon->OnChestSelected.Subscribe([this](const ChestPtr& kind, float localX) {
            if (chestContentDisplayer)
                chestContentDisplayer->Show(kind, localX);
        });
    }
}

void GameTemplateItem::OnClickJoin()
{
    if (_gameTemplateData)
        OnPlayGameTemplate.Raise(_gameTemplateData);
}

void GameTemplateItem::OnClickJoker()
{
    if (auto* views = ViewManager::Instance())
        views->Toast(JokersToast);
}

// ---------------------------------------------------------------- tab controller

void LobbySaloonTabController::SetIsFillingTemplates(bool filling)
{
    // The flag is stored first so that a listener asking IsFillingTemplates sees the new state.
    _isFillingTemplates = filling;
    OnFillingTemplatesUpdated.Raise(filling);
}

void LobbySaloonTabController::WhenEnabled()
{
    for (auto& tab : tabButtons)
        if (tab)
            _subscriptions += tab->OnSelectSaloon.Subscribe([this](int32_t id) {
                // A click makes the next join the player's own choice, even for the saloon that
                // was being joined automatically. The tab lights up at once, without waiting for
                // the reply.
                _ownJoin = 0;
                UpdateTabAndContainer(id);
                LobbyServices::JoinSaloon(id);
            });
    _subscriptions += GameTemplateItem::OnPlayGameTemplate.Subscribe(
        [](const GameTemplateRef& gameTemplate) { LobbyServices::JoinMatchMaking(*gameTemplate); });
    _subscriptions += TargetScoreController::OnTargetPointsUpdated.Subscribe(
        [this](int32_t points, bool refill) { TargetPointsUpdated(points, refill); });
    _subscriptions += LobbyManager::OnJoinedSaloon.Subscribe([this] { FillGameTemplates(); });
    _subscriptions += LobbyManager::OnSaloonsUpdated.Subscribe([this] { NameTabs(); });
}

void LobbySaloonTabController::WhenAddedToScene()
{
    if (templatesContainer)
        Helpers::DestroyChildren(templatesContainer.Get());
    NameTabs();
    JoinOptimumSaloon();
}

// Shows just the tabs whose saloon the lobby knows. It runs again on OnSaloonsUpdated, so tabs
// hidden because their saloon was not yet known come back then.
void LobbySaloonTabController::NameTabs()
{
    auto* lobby = LobbyManager::Instance();
    for (auto& tab : tabButtons) {
        if (!tab)
            continue;
        auto saloon = lobby ? lobby->GetSaloonById(tab->SaloonId()) : nullptr;
        tab->SetSaloonName(saloon ? saloon->Name : "");
        Helpers::SetActive(tab->Owner(), saloon != nullptr);
    }
}

// Picks a saloon by the user's chips. Without a lobby, a user or a fitting saloon nothing is sent
// and the tabs keep their state.
void LobbySaloonTabController::JoinOptimumSaloon()
{
    auto* lobby = LobbyManager::Instance();
    auto* user = UserManager::Instance();
    auto saloon = lobby && user ? lobby->FindOptimumSaloon(user->Chips()) : nullptr;
    if (!saloon)
        return;
    UpdateTabAndContainer(saloon->Id);
    _ownJoin = saloon->Id;
    LobbyServices::JoinSaloon(saloon->Id);
}

// The mark is used up by the first question, matching or not. With 2 marked, a reply for 3 gives
// false and clears it, so a later reply for 2 gives false too. Id 0 is the empty value and never
// counts as own.
bool LobbySaloonTabController::TakeOwnJoin(int32_t saloonId)
{
    const bool own = _ownJoin != 0 && _ownJoin == saloonId;
    _ownJoin = 0;
    return own;
}

void LobbySaloonTabController::UpdateTabAndContainer(int32_t saloonId)
{
    for (auto& tab : tabButtons)
        if (tab)
            tab->SetIsOn(tab->SaloonId() == saloonId);
    if (tabContainerBackground) {
        const Color colour = LobbyPalette::SaloonColour(saloonId);
        tabContainerBackground->SetColor({ colour.r * 0.45f, colour.g * 0.45f, colour.b * 0.45f, 0.85f });
    }
}

// While the stored points are 0 a new value fills the cards, because a fill that ran before it
// filtered by 0. After that (100, false) is just remembered, while (100, true) rebuilds the cards.
void LobbySaloonTabController::TargetPointsUpdated(int32_t points, bool refill)
{
    const int32_t previous = _selectedTargetPoints;
    _selectedTargetPoints = points;
    if (previous == 0 || refill)
        FillGameTemplates();
}

void LobbySaloonTabController::FillGameTemplates()
{
    // Killed before its card is destroyed: otherwise the old completion could report the end of a
    // fill while the new one is running.
    _lastCardAppear.Kill();
    if (templatesContainer)
        Helpers::DestroyChildren(templatesContainer.Get());
    auto* lobby = LobbyManager::Instance();
    if (!lobby || !lobby->CurrentSaloon) {
        engine::Debug::LogWarning("FillGameTemplates: there is no current saloon");
        return;
    }
    std::vector<GameTemplateRef> shown;
    for (const auto& gameTemplate : lobby->CurrentSaloon->GameTemplates())
        if (gameTemplate->TargetPoints == _selectedTargetPoints)
            shown.push_back(gameTemplate);
    // Raised even when nothing matches: the Kill above may have dropped the completion of an
    // earlier fill, and the false that follows makes the chips clickable again.
    SetIsFillingTemplates(true);
    if (shown.empty()) {
        SetIsFillingTemplates(false);
        return;
    }
    // Each call overwrites _lastCardAppear, so after the loop it is the last card's tween. With
    // four cards and the default duration the delays are 0, 0.05, 0.1 and 0.15 s, and the fill
    // ends after 0.4 s.
    for (size_t k = 0; k < shown.size(); ++k)
        FillGameTemplate(shown[k], k, shown.size());
    // The last card starts last and ends last; its end ends the fill.
    _lastCardAppear.OnComplete([this] { SetIsFillingTemplates(false); });
}

GameTemplateItem* LobbySaloonTabController::FillGameTemplate(const GameTemplateRef& gameTemplate, size_t index, size_t count)
{
    auto* card = GameTemplateItem::Create(templatesContainer.Get());
    card->Owner()->SetName(std::to_string(gameTemplate->Cost));
    card->UpdateGameTemplateData(gameTemplate);
    auto* rect = engine::RectTransform::Of(card->Owner());
    rect->SetAnchoredPosition({ RowX(index, count, CardSize.x, CardGap), 0 });
    // Starts at no size so that the card stays unseen during its delay.
    rect->SetLocalScale({ 0, 0, 0 });
    _lastCardAppear = AnimationHelpers::ScaleTo(rect, { 1, 1, 1 }, gameTemplateScaleDuration, engine::Ease::OutExpo)
                          .SetDelay(float(index) * CardDelayStep);
    return card;
}

}
