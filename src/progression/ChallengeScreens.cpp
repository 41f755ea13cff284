/*
 * Builds and drives the challenges popup. BuildChallengesView assembles the widgets and hands
 * their pointers to a ChallengesView, which draws its two columns from ChallengeManager when it is
 * shown and again when the lists change. Rows are thrown away and rebuilt rather than updated, so
 * each row can keep its own copy of a challenge. A click on a row becomes a request to the lobby
 * or challenge services; the outcome of a claim comes back through ChallengeManager's events, not
 * to the row itself.
 */
#include "progression/ChallengeScreens.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyManager.h"
#include "net/ChallengeServices.h"
#include "net/LobbyServices.h"
#include "progression/ChallengeManager.h"
#include "progression/SocialFrame.h"
#include "ui/CountdownText.h"
#include "ui/ProgressBar.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetKit.h"

#include <algorithm>
#include <chrono>

namespace qb {

using engine::Ease;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 RowSize { 560, 172 };
constexpr float RowGap = 14;

// Without a view manager the table counts as closed.
bool TableIsOpen()
{
    auto* views = ViewManager::Instance();
    return views && views->IsOpen(ViewKey::Table);
}

std::string WithThousands(int64_t amount) { return Helpers::ToCurrency(amount); }

// Both lambdas hold the raw rect pointer, so the tween must not run on after the rect is gone;
// SetLink ties the two together.
engine::Tween MoveAnchored(engine::RectTransform* rect, Vector2 to, float duration)
{
    return engine::Tweens::To([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 at) { rect->SetAnchoredPosition(at); },
        to, duration)
        .SetTarget(rect)
        .SetLink(rect);
}

ChallengeItem* BuildChallengeRow(engine::RectTransform* container, size_t index)
{
    engine::BuildScope scope;
    auto* row = W::FramedPanel("Challenge " + std::to_string(index + 1), container->Owner(), { 0.5f, 1 }, { 0, 0 }, RowSize,
        P::FeltDark, P::WoodLight, 3);
    row->SetPivot({ 0.5f, 1 });
    // Rows hang from the top edge of the container, one height plus one gap apart: 172 + 14 puts
    // indexes 0, 1 and 2 at 0, -186 and -372.
    row->SetAnchoredPosition({ 0, -float(index) * (RowSize.y + RowGap) });
    // This is the button that ChallengeItem::WhenAwake looks up on its own object, so it is added
    // before the item.
    row->Owner()->AddComponent<engine::Button>();
    auto* item = row->Owner()->AddComponent<ChallengeItem>();
    item->textChallenge = W::Label("Task", row->Owner(), { 0, 1 }, { 196, -28 }, { 370, 40 }, "", 26, P::Cream,
        engine::TextAnchor::MiddleLeft);
    item->textBets = W::Label("Bets", row->Owner(), { 0, 1 }, { 196, -60 }, { 370, 28 }, "", 20, P::Muted, engine::TextAnchor::MiddleLeft);
    auto* chips = W::Rect("ChipReward", row->Owner(), { 0, 1 }, { 80, -98 }, { 140, 40 });
    W::Coin("Icon", chips->Owner(), { 0, 0.5f }, { 18, 0 }, 34, WidgetKit::Palette::Chip, "$");
    item->textChips = W::Label("Amount", chips->Owner(), { 0, 0.5f }, { 86, 0 }, { 96, 40 }, "", 24, P::Gold, engine::TextAnchor::MiddleLeft);
    item->chipsLabel = chips->Owner();
    auto* keys = W::Rect("KeyReward", row->Owner(), { 0, 1 }, { 220, -98 }, { 120, 40 });
    W::Coin("Icon", keys->Owner(), { 0, 0.5f }, { 18, 0 }, 34, WidgetKit::Palette::Key, "K");
    item->textKeys = W::Label("Amount", keys->Owner(), { 0, 0.5f }, { 76, 0 }, { 76, 40 }, "", 24, P::Gold, engine::TextAnchor::MiddleLeft);
    item->keyLabel = keys->Owner();
    item->progressBar = WidgetKit::Bar("Progress", row->Owner(), { 0, 0 }, { 166, 28 }, { 310, 28 });
    // Play and Claim share the same right-hand space. UpdateChallengeItem activates at most one of
    // them, because Claim needs a completed challenge and Play an uncompleted one.
    item->buttonPlay = W::Button("Play", row->Owner(), { 1, 0.5f }, { -70, 0 }, { 110, 64 }, "PLAY", P::Play, 26);
    item->buttonClaim = W::Button("Claim", row->Owner(), { 1, 0.5f }, { -80, 0 }, { 130, 70 }, "CLAIM", P::Gold, 26, P::Ink);
    return item;
}

// Returns the container the rows go into, and hands the section's timer back through the countdown
// reference.
engine::RectTransform* BuildSection(engine::RectTransform* panel, const char* name, const char* title, float x,
    CountdownText*& countdown)
{
    auto* section = W::Rect(name, panel->Owner(), { 0.5f, 1 }, { x, -420 }, { RowSize.x, 620 });
    W::Label("Title", section->Owner(), { 0, 1 }, { 120, -20 }, { 240, 40 }, title, 30, P::Gold, engine::TextAnchor::MiddleLeft);
    auto* timer = W::Label("Renews", section->Owner(), { 1, 1 }, { -130, -20 }, { 260, 40 }, "", 22, P::Muted,
        engine::TextAnchor::MiddleRight);
    countdown = timer->Owner()->AddComponent<CountdownText>();
    countdown->_prefix = "Renews in ";
    // Three rows fit into this height: 3 * 172 + 2 * 14 = 544 of the 560 units.
    auto* rows = W::Rect("Rows", section->Owner(), { 0.5f, 1 }, { 0, -340 }, { RowSize.x, 560 });
    return rows;
}

}

// ---------------------------------------------------------------- row

void ChallengeItem::WhenAwake() { _rowButton = Owner()->GetComponent<engine::Button>(); }

void ChallengeItem::WhenEnabled()
{
    if (buttonPlay)
        _listeners += buttonPlay->OnClick.Subscribe([this] { Play(); });
    // The whole row acts as a Play button, even while the real one is hidden. Play() therefore has
    // to check the challenge and the table again by itself.
    if (_rowButton)
        _listeners += _rowButton->OnClick.Subscribe([this] { Play(); });
    if (buttonClaim)
        _listeners += buttonClaim->OnClick.Subscribe([this] { Claim(); });
}

void ChallengeItem::UpdateChallengeItem(const ChallengeData& challenge)
{
    // The caller's record lives in a list local to FillLists, while Play and Claim need the data
    // on later clicks, hence the copy.
    _challenge = challenge;
    if (textChallenge)
        textChallenge->SetText(challenge.ScenarioWithGoal());
    Helpers::SetActive(keyLabel, challenge.RewardTokens > 0);
    if (textKeys)
        textKeys->SetText(WithThousands(challenge.RewardTokens));
    Helpers::SetActive(chipsLabel, challenge.RewardChips > 0);
    if (textChips)
        textChips->SetText(Helpers::ToCurrencyWithK(challenge.RewardChips));
    if (textBets)
        textBets->SetText(challenge.BetLimitationText());
    Helpers::SetActive(buttonClaim, challenge.IsCompleted);
    // With a table open an uncompleted challenge shows its progress but offers no Play.
    Helpers::SetActive(buttonPlay, !challenge.IsCompleted && !TableIsOpen());
    Helpers::SetActive(progressBar, !challenge.IsCompleted);
    if (progressBar && !challenge.IsCompleted) {
        progressBar->ResetFill();
        progressBar->SetValues(challenge.CurrentProgress, challenge.Goal, true);
    }
}

int64_t ChallengeItem::StakeForAnyBet(int64_t chips, int64_t minTableCost, int64_t maxTableCost)
{
    // A fifth of the chips, kept within the table limits. With limits 500 and 100,000, 10,000
    // chips give 2,000; 1,000 chips give 200, raised to 500; 1,000,000 chips give 200,000, cut to
    // 100,000. The minimum is applied last, so it wins if the limits ever cross.
    return std::max(std::min(maxTableCost, chips / 5), minTableCost);
}

void ChallengeItem::Play()
{
    if (!_challenge || TableIsOpen() || _challenge->IsCompleted)
        return;
    auto* user = UserManager::Instance();
    auto* lobby = LobbyManager::Instance();
    if (!user || !lobby)
        return;
    // A positive bet is used as the stake unchanged and must be covered in full; holding exactly
    // that many chips is enough. With too few, the player gets a toast and no request is sent. A
    // bet of 0 or less means any stake will do, so one is derived from the chips.
    int64_t stake = _challenge->Bet;
    if (_challenge->Bet <= 0) {
        stake = StakeForAnyBet(user->Chips(), lobby->MinTableCost, lobby->MaxTableCost);
    } else if (user->Chips() < _challenge->Bet) {
        if (auto* views = ViewManager::Instance())
            views->Toast("You're running low on chips for this challenge!");
        return;
    }
    LobbyServices::PlayNow(stake);
}

void ChallengeItem::Claim()
{
    if (!_challenge) {
        engine::Debug::LogError("Challenge data is null");
        return;
    }
    // Only the request goes out here. The challenge stays in the list until the claim reply makes
    // ChallengeManager remove it.
    ChallengeServices::ClaimReward(_challenge->Id);
}

// ---------------------------------------------------------------- popup

void ChallengesView::Start()
{
    // OnEnable shows the popup only once this flag is set. An enable that comes before Start just
    // subscribes, and Start does the first showing, so the opening animation is not started twice.
    SetIsStarted(true);
    ShowPopup();
}

void ChallengesView::OnEnable()
{
    for (auto* button : { _buttonClose, _buttonModalClose })
        if (button)
            _listeners += button->OnClick.Subscribe([this] { Close(); });
    // A removal or a progress push while the popup is open redraws both columns.
    _listeners += ChallengeManager::OnChallengesUpdated.Subscribe([this] { FillLists(); });
    _listeners += ChallengeManager::OnChallengeRewardClaimed.Subscribe(
        [this](int32_t id, int64_t chips, int64_t tokens, int64_t points) { RewardClaimed(id, chips, tokens, points); });
    if (IsStarted())
        ShowPopup();
}

void ChallengesView::ShowPopup()
{
    // Measured on the first showing only. Close leaves the panel at the hidden position, so
    // measuring again would take that as the shown one and move the panel another 740 units left
    // each time.
    if (!_positionsKnown && _contentTransform) {
        _shownPosition = _contentTransform->AnchoredPosition();
        _hiddenPosition = _shownPosition - Vector2 { SlideDistance, 0 };
        _positionsKnown = true;
    }
    FillLists();
    if (_background) {
        _background->SetAlpha(0);
        UiTweens::Fade(_background, 1, 0.5f).SetEase(Ease::OutQuad);
    }
    if (_contentTransform) {
        _contentTransform->SetAnchoredPosition(_hiddenPosition);
        MoveAnchored(_contentTransform, _shownPosition, 0.5f).SetEase(Ease::OutQuint);
    }
    // Opening the popup is what counts as seeing the challenges: the highest ids held now go to
    // the storage.
    if (auto* challenges = ChallengeManager::Instance())
        challenges->MarkChallengesSeen();
}

void ChallengesView::FillLists()
{
    auto* challenges = ChallengeManager::Instance();
    if (!challenges || !_dailyChallengesContainer || !_weeklyChallengesContainer)
        return;
    // AllChallenges returns a copy, so sorting here does not disturb the manager's own order. Ids
    // 3, 5 and a completed 7 come out as 7, 3, 5.
    auto all = challenges->AllChallenges();
    // Completed first, then by id: a strict ordering, so equal ids compare equal.
    std::sort(all.begin(), all.end(), [](const ChallengeData& a, const ChallengeData& b) {
        return a.IsCompleted != b.IsCompleted ? a.IsCompleted : a.Id < b.Id;
    });
    const auto now = CountdownText::Now();
    if (_countdownDailyRefresh)
        _countdownDailyRefresh->SetReadyAt(now + std::chrono::milliseconds(challenges->DailyRefreshesIn));
    if (_countdownWeeklyRefresh)
        _countdownWeeklyRefresh->SetReadyAt(now + std::chrono::milliseconds(challenges->WeeklyRefreshesIn));
    Helpers::DestroyChildren(_dailyChallengesContainer);
    Helpers::DestroyChildren(_weeklyChallengesContainer);
    // Each column counts its own rows. The sorted list mixes both kinds, and a shared index would
    // leave gaps in the columns.
    size_t daily = 0;
    size_t weekly = 0;
    for (const auto& challenge : all) {
        // Whatever is not flagged daily lands in the weekly column, including a record with
        // neither flag.
        auto* container = challenge.IsDaily ? _dailyChallengesContainer : _weeklyChallengesContainer;
        auto* row = BuildChallengeRow(container, challenge.IsDaily ? daily++ : weekly++);
        row->UpdateChallengeItem(challenge);
    }
}

void ChallengesView::RewardClaimed(int32_t id, int64_t chips, int64_t tokens, int64_t points)
{
    if (auto* views = ViewManager::Instance())
        views->RewardAdded(chips, 0, tokens, points);
    for (size_t i = 0; _dailyChallengesContainer && i < _dailyChallengesContainer->Owner()->ChildCount(); ++i) {
        auto* row = _dailyChallengesContainer->Owner()->Child(i)->GetComponent<ChallengeItem>();
        if (row && !row->Owner()->IsDestroyed() && row->HasId(id)) {
            engine::Destroy(row->Owner());
            break;
        }
    }
}

void ChallengesView::Close()
{
    if (_contentTransform)
        MoveAnchored(_contentTransform, _hiddenPosition, 0.5f).SetEase(Ease::InQuint);
    // The view is hidden only when the fade ends. The slide takes the same 0.5 seconds, so both
    // can play out; without a background there is no fade to wait for and the view hides at once.
    if (_background)
        UiTweens::Fade(_background, 0, 0.5f).SetEase(Ease::InQuad).OnComplete([this] { Hide(); });
    else
        Hide();
}

ChallengesView* BuildChallengesView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto frame = SocialFrame::Build("Challenges", canvas, { 1240, 820 }, "CHALLENGES");
    auto* view = frame.root->Owner()->AddComponent<ChallengesView>();
    view->SetKey(ViewKey::Challenges);
    view->_background = frame.background;
    // Makes the backdrop clickable. OnEnable binds it to Close() just like the close button.
    view->_buttonModalClose = frame.background->Owner()->AddComponent<engine::Button>();
    view->_buttonClose = frame.close;
    view->_contentTransform = frame.panel;
    // The section centres are 600 units apart and each section is 560 wide, which leaves a gap of
    // 40 between the columns.
    view->_dailyChallengesContainer = BuildSection(frame.panel, "Daily", "DAILY", -300, view->_countdownDailyRefresh);
    view->_weeklyChallengesContainer = BuildSection(frame.panel, "Weekly", "WEEKLY", 300, view->_countdownWeeklyRefresh);
    return view;
}

}
