/*
 * Shows the watch-and-win steps as a row of cards and runs the round from a click to a reward. A
 * card's click raises a static event, the view answers by showing the advert, and a rewarded
 * advert is reported through UserServices. When WatchWinManager announces progress, the view
 * refreshes the cards, passes the won chips or gems to ViewManager, and then either loads the next
 * advert or shows when the steps renew. The cards follow the advert events themselves to switch
 * their buttons.
 */
#include "economy/watchwin/WatchAndEarnView.h"

#include "economy/EconomyDialog.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AdsManager.h"
#include "foundation/DateExtensions.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "ui/CountdownText.h"
#include "ui/PanelAnimation.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr engine::Color Dim { 0.3f, 0.32f, 0.3f, 1 };
constexpr float RowSpacing = 300;

// Without an AdsManager this is simply false, so the button shows its loading text and cannot be
// pressed.
bool AdvertReady()
{
    auto* ads = AdsManager::Instance();
    return ads && ads->IsWatchWinRewardedAdReady();
}

}

// ---------------------------------------------------------------- stepper point

void StepperPoint::SetState(StepperState state)
{
    _state = state;
    // A completed step takes the play colour and an OK mark, the current one gold, and a locked
    // one the dim grey.
    if (point)
        point->SetColor(state == StepperState::Completed ? P::Play : state == StepperState::Current ? P::Gold : Dim);
    if (mark)
        mark->SetText(state == StepperState::Completed ? "OK" : "");
}

void StepperPoint::SetNextBar(bool shown) { Helpers::SetActive(nextBar, shown); }

void StepperPoint::SetPreviousBar(bool shown) { Helpers::SetActive(previousBar, shown); }

// ---------------------------------------------------------------- row

void WatchWinItem::WhenAwake()
{
    // The button's caption is found among its children, so buttonWatch must be assigned before
    // this runs; otherwise UpdateButton has no text to change.
    if (buttonWatch)
        _buttonText = buttonWatch->Owner()->GetComponentInChildren<engine::Text>();
}

void WatchWinItem::WhenEnabled()
{
    // The event is static and carries the step, so the view needs one subscription for the whole
    // row of cards.
    if (buttonWatch)
        _listeners += buttonWatch->OnClick.Subscribe([this] { OnWatchWinRewardClicked.Raise(_step); });
    // Both handlers ignore their argument and ask AdvertReady afresh, so the button follows the
    // actual state whichever event comes first.
    _listeners += AdsManager::OnWatchWinRewardedAdLoaded.Subscribe([this](const std::string&) { UpdateButton(); });
    _listeners += AdsManager::OnLoadingWatchWinRewardedAdUpdated.Subscribe([this](bool) { UpdateButton(); });
}

void WatchWinItem::Fill(const WatchWinStep& step)
{
    // Stored first, because Refresh reads the step from the field.
    _step = step;
    Refresh();
    // The icons lie on top of each other and the one matching the step's index is shown; an index
    // outside them shows none.
    for (size_t i = 0; i < icons.size(); ++i)
        Helpers::SetActive(icons[i], static_cast<int32_t>(i) == step.Index);
    UpdateButton();
}

// Redraws what depends on progress and leaves the icon and button alone. The state is asked of the
// step anew each time, so UserProgressed can call this without filling the card again.
void WatchWinItem::Refresh()
{
    const StepperState state = _step.CurrentStepperState();
    auto* manager = WatchWinManager::Instance();
    if (_stepperPoint) {
        _stepperPoint->SetState(state);
        // The bars join neighbouring steps, so the ends of the row lack one: of four steps, index
        // 0 has no previous bar and index 3 has no next bar.
        _stepperPoint->SetNextBar(manager && _step.Index < manager->TotalSteps() - 1);
        _stepperPoint->SetPreviousBar(_step.Index > 0);
    }
    // The three status objects share one place on the card, so exactly one may be active for a
    // given state.
    Helpers::SetActive(_statusCompleted, state == StepperState::Completed);
    Helpers::SetActive(_statusCurrent, state == StepperState::Current);
    Helpers::SetActive(_statusNext, state == StepperState::Locked);
    if (_winLabel)
        _winLabel->SetText(Helpers::ToCurrency(_step.RewardAmount));
}

void WatchWinItem::UpdateButton()
{
    // This runs inside advert event handlers, so a standard exception is logged here and does not
    // reach the code that raised the event.
    try {
        const bool ready = AdvertReady();
        if (buttonWatch)
            buttonWatch->SetInteractable(ready);
        if (_buttonText)
            _buttonText->SetText(engine::Localization::Get(ready ? "WatchWin.Button.Watch" : "WatchWin.Button.Loading"));
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at WatchWinItem.UpdateButton");
    }
}

// ---------------------------------------------------------------- screen

void WatchAndEarnView::Start()
{
    // Marks the rows as built, so that a later OnEnable rebuilds them with the progress of that
    // moment.
    SetIsStarted(true);
    BuildRows();
    CheckNextAvailable();
}

void WatchAndEarnView::OnEnable()
{
    View::OnEnable();
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] {
            if (auto* animation = GetComponent<PanelAnimation>())
                animation->Hide(0).Forget("WatchAndEarnView");
            else
                Hide();
        });
    // The clicked step is ignored: the advert to show is the one CheckNextAvailable asked
    // AdsManager to load for the current step.
    _listeners += WatchWinItem::OnWatchWinRewardClicked.Subscribe([](const WatchWinStep&) {
        if (auto* ads = AdsManager::Instance())
            ads->ShowWatchWinRewardedAd();
    });
    // The finished advert is only reported here; cards and balances wait for OnUserProgressed.
    _listeners += AdsManager::OnWatchWinRewardedAdRewarded.Subscribe([](const AdsManager::Reward&) { UserServices::WatchWinRewardCompleted(); });
    _listeners += AdsManager::OnWatchWinRewardedAdLoaded.Subscribe([](const std::string&) {});
    _listeners += WatchWinManager::OnUserProgressed.Subscribe([this](const WatchWinStep& step) { UserProgressed(step); });
    // Before Start has run this is skipped, since Start does the same work.
    if (IsStarted()) {
        BuildRows();
        CheckNextAvailable();
    }
}

void WatchAndEarnView::BuildRows()
{
    // Emptied before the cards are destroyed, so the list never points at cards that are gone,
    // even when a check below returns early.
    _rows.clear();
    if (!_wwContainer || !_wwPrefab)
        return;
    Helpers::DestroyChildren(_wwContainer->Owner());
    auto* manager = WatchWinManager::Instance();
    if (!manager || !manager->WatchWinSteps)
        return;
    for (const auto& step : *manager->WatchWinSteps)
        if (auto* row = _wwPrefab(_wwContainer->Owner())) {
            row->Fill(step);
            _rows.push_back(row);
        }
    // The rows stand side by side about the middle.
    const float middle = (static_cast<float>(_rows.size()) - 1) / 2;
    // Four cards have their middle at 1.5, which puts them at -450, -150, 150 and 450; a single
    // card lands at 0.
    for (size_t i = 0; i < _rows.size(); ++i)
        if (auto* rect = _rows[i]->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({ RowSpacing * (static_cast<float>(i) - middle), 0 });
}

// Chooses between three states: no progress known yet, steps still to watch, or everything
// completed. The renewal text is shown only in the last one.
void WatchAndEarnView::CheckNextAvailable()
{
    auto* manager = WatchWinManager::Instance();
    if (!manager || !manager->UserWatchWinProgress) {
        engine::Debug::Log("Watch and win has no progress yet");
        Helpers::SetActive(_textNextAvailableAt, false);
        return;
    }
    if (!manager->IsCompleted()) {
        Helpers::SetActive(_textNextAvailableAt, false);
        // Asks for the advert of the step now due. The card's button becomes pressable later, when
        // AdsManager raises its loaded event.
        if (const WatchWinStep* step = manager->CurrentStep())
            if (auto* ads = AdsManager::Instance())
                ads->LoadWatchWinAd(step->PlatformSpecificAdId());
        return;
    }
    Helpers::SetActive(_textNextAvailableAt, true);
    if (_textNextAvailableAt) {
        // The remaining time is worked out once per call, so the text shows the wait as it was
        // when the view was last checked.
        const auto left = manager->UserWatchWinProgress->AvailableAtDate() - CountdownText::Now();
        _textNextAvailableAt->SetText(engine::Localization::Get("WatchWin.NextRenewalIn",
            { DateExtensions::ToReadableString(std::chrono::duration_cast<TimeSpan>(left), false) }));
    }
}

void WatchAndEarnView::UserProgressed(const WatchWinStep& completed)
{
    // Every card is refreshed, because finishing one step also changes the state of the next; the
    // reward is handed on just for the card whose index matches.
    for (WatchWinItem* row : _rows) {
        row->Refresh();
        if (row->Step().Index != completed.Index)
            continue;
        const WatchWinStep& step = row->Step();
        auto* views = ViewManager::Instance();
        // Chips go in the first argument and gems in the second; another reward type adds nothing
        // here.
        if (views && step.RewardType == GenericReward::Chip)
            views->RewardAdded(step.RewardAmount, 0, 0, 0);
        else if (views && step.RewardType == GenericReward::Gem)
            views->RewardAdded(0, step.RewardAmount, 0, 0);
    }
    // Runs after the cards are up to date and either loads the next step's advert or, after the
    // last step, shows the renewal time.
    CheckNextAvailable();
}

// ---------------------------------------------------------------- builder

namespace {

WatchWinItem* BuildRow(engine::GameObject* parent)
{
    engine::BuildScope scope;
    auto* card = W::Rect("Step", parent, Centre, { 0, 0 }, { 280, 420 });
    auto* row = card->Owner()->AddComponent<WatchWinItem>();

    auto* stepper = W::Rect("Stepper", card->Owner(), { 0.5f, 1 }, { 0, -40 }, { 60, 60 });
    auto* point = stepper->Owner()->AddComponent<StepperPoint>();
    // Each bar spans 30 to 160 from the point's centre, clear of the dot's radius of 28. With
    // cards 300 apart, the neighbour's bar starts at 140, so the two overlap by 20 and read as one
    // line.
    for (auto [name, offset, slot] : { std::tuple { "Previous Bar", -95.0f, &point->previousBar }, { "Next Bar", 95.0f, &point->nextBar } }) {
        auto* bar = W::Rect(name, stepper->Owner(), Centre, { offset, 0 }, { 130, 10 });
        W::Fill(bar, P::Gold)->SetRaycastTarget(false);
        *slot = bar->Owner();
    }
    auto* dot = W::Rect("Point", stepper->Owner(), Centre, { 0, 0 }, { 56, 56 });
    point->point = W::Fill(dot, Dim);
    point->mark = W::Label("Mark", dot->Owner(), Centre, { 0, 0 }, { 56, 56 }, "", 20, P::Cream);
    row->_stepperPoint = point;

    auto* body = W::FramedPanel("Card", card->Owner(), Centre, { 0, -40 }, { 260, 320 }, P::FeltDark, P::Gold, 3);
    const char* iconLetters[] = { "1", "2", "3", "4" };
    // The coins are stacked in one spot, and Fill later leaves one of them visible.
    for (size_t i = 0; i < row->icons.size(); ++i)
        row->icons[i] = W::Coin(std::string("Icon ") + iconLetters[i], body->Owner(), Centre, { 0, 80 }, 90, P::Gold, iconLetters[i])->Owner();
    W::Label("Win", body->Owner(), Centre, { 0, 10 }, { 240, 30 }, "WIN", 22, P::Muted);
    row->_winLabel = W::Label("Amount", body->Owner(), Centre, { 0, -25 }, { 240, 50 }, "", 38, P::Gold);
    row->_statusCompleted = W::Label("Collected", body->Owner(), { 0.5f, 0 }, { 0, 50 }, { 240, 60 }, "COLLECTED", 28, P::Play)->Owner();
    // The button sits inside this holder, so Refresh hides both together when the step is not the
    // current one.
    auto* current = W::Rect("Current", body->Owner(), { 0.5f, 0 }, { 0, 50 }, { 220, 70 });
    row->buttonWatch = W::Button("Watch", current->Owner(), Centre, { 0, 0 }, { 220, 70 }, "", P::Play, 28);
    row->_statusCurrent = current->Owner();
    row->_statusNext = W::Label("Locked", body->Owner(), { 0.5f, 0 }, { 0, 50 }, { 240, 60 }, "LOCKED", 28, P::Muted)->Owner();
    return row;
}

}

WatchAndEarnView* BuildWatchAndEarnView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto [root, panel] = BuildEconomyDialog(canvas, "Watch And Earn", { 1300, 760 }, 6);
    auto* view = root->AddComponent<WatchAndEarnView>();
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -55 }, { 800, 70 }, "WATCH & WIN", 56, P::Gold);
    W::Label("Hint", panel->Owner(), { 0.5f, 1 }, { 0, -110 }, { 1000, 40 }, "Watch a video to win each prize, one after another!",
        28, P::Cream);
    view->buttonClose = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);
    // Four cards 280 wide reach 590 either side of the centre, just inside the 600 that this width
    // allows.
    view->_wwContainer = W::Rect("Steps", panel->Owner(), Centre, { 0, -40 }, { 1200, 440 });
    // The builder function serves as the card template: BuildRows calls it once per step, with the
    // container as parent.
    view->_wwPrefab = BuildRow;
    view->_textNextAvailableAt = W::Label("Next Renewal", panel->Owner(), { 0.5f, 0 }, { 0, 50 }, { 1000, 40 }, "", 30, P::Gold);
    view->SetKey(ViewKey::WatchAndEarn);
    return view;
}

}
