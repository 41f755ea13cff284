/*
 * Shows the daily bonus streak as a row of day tiles and leads the player through claiming, the
 * chip fly-in and an optional advert. Opening parses the user's stored progress, builds the tiles
 * and plays the show animation, which ends by revealing either collect or close. A claim goes to
 * the server through UserServices, and its answer comes back through the EconomyActionDispatcher
 * events. The end of the fly-in then reveals close and, if allowed, the advert button. The tiles
 * and the screen share the parsed progress, and both are laid out in code by the builders at the
 * end.
 */
#include "economy/DailyBonusView.h"

#include "account/UserManager.h"
#include "economy/vip/VipManager.h"
#include "economy/CurrencyAddedView.h"
#include "economy/EconomyActionDispatcher.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AdsManager.h"
#include "foundation/Helpers.h"
#include "foundation/NotificationManager.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "ui/CountdownText.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <fmt/format.h>

namespace qb {

using engine::Debug;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
// Tiles are 200 wide, so this leaves a gap of 15 between neighbours.
constexpr float ItemStep = 215;

UserManager* User() { return UserManager::Instance(); }

}

// ---------------------------------------------------------------- one day

void DailyBonusItem::Awake() { _backgroundImage = GetComponent<engine::Image>(); }

void DailyBonusItem::OnEnable()
{
    // The builder assigns buttonClaim after adding this component, so enabling has to follow the
    // assignment for the tap to be heard. The handler captures nothing and only raises the shared
    // event, which the screen answers.
    if (buttonClaim)
        _click = buttonClaim->OnClick.Subscribe([] { OnClickedClaim.Raise(); });
}

// Derives the whole look of the tile from the day and the streak. It can be called again on the
// same tile, since each part is set to shown or hidden rather than only switched on.
void DailyBonusItem::UpdateDailyBonusItem(const DailyBonusRewardData& day, const DailyBonusProgress& progress)
{
    _day = day;
    const DailyBonusStatus status = progress.StatusOf(day.Day);
    const bool today = status == DailyBonusStatus::Today;
    const bool ready = today && progress.IsRewardReady;
    // Today's day counts as claimed once its reward is no longer ready, although StatusOf still
    // calls it Today. With Day at 3 and nothing ready, days 1 to 3 are all grey with a check.
    const bool claimed = status == DailyBonusStatus::Completed || (today && !progress.IsRewardReady);
    Helpers::SetActive(imageCheck, claimed);
    Helpers::SetActive(imageToday, ready);
    Helpers::SetActive(buttonClaim, ready);
    if (_backgroundImage)
        _backgroundImage->SetColor(claimed ? Grey : engine::Color::White());
    auto* vip = VipManager::Instance();
    const VipLevelPtr level = vip ? vip->CurrentVipLevelData() : nullptr;
    // Without a VIP manager or a current level the percentage is empty, GetVipReward gives 0 and
    // the label stays hidden.
    const int32_t vipExtra = GetVipReward(day, level ? std::optional<int32_t>(level->DailyReward) : std::nullopt);
    Helpers::SetActive(vipBonusLabel, ready && vipExtra > 0);
    if (textDay)
        textDay->SetText(engine::Localization::Get("DailyBonus.Item.Day", { std::to_string(day.Day) }));
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(day.RewardAmount));
    // The countdown belongs to tomorrow's tile alone, and only after today's reward has gone;
    // until then the next thing to wait for is a tap, not a time.
    Helpers::SetActive(nextReadyInLabel, status == DailyBonusStatus::Tomorrow && !progress.IsRewardReady);
    if (countdownNextReadyAt)
        countdownNextReadyAt->SetReadyAt(progress.NextAvailableDate);
    // The list holds tint colours, not pictures. The emptiness test guards the indexing, because
    // DaySpriteIndex returns 0 even for an empty list.
    if (imageTier && !daySprites.empty())
        imageTier->SetColor(daySprites[DaySpriteIndex(day.Day, daySprites.size())]);
}

// Switches the tile over as soon as the claim is confirmed, without parsing the progress again.
// Only these three parts change; the background tint and the texts keep what UpdateDailyBonusItem
// last set.
void DailyBonusItem::MarkClaimed()
{
    Helpers::SetActive(imageCheck, true);
    Helpers::SetActive(imageToday, false);
    Helpers::SetActive(buttonClaim, false);
}

// ---------------------------------------------------------------- screen

void DailyBonusView::Start()
{
    // Set before Open so that later enablings know the first opening has been done.
    SetIsStarted(true);
    Open();
}

// Connects the screen to the server answers, the advert events and its own buttons. The handlers
// capture this, so the subscriptions are kept in _listeners and dropped in OnDisable.
void DailyBonusView::OnEnable()
{
    View::OnEnable();
    _listeners += EconomyActionDispatcher::WhenDailyBonusClaimed.Subscribe(
        [this](const DailyBonusRewardData& reward, int64_t vipBonus) { Claimed(reward, vipBonus); });
    _listeners += EconomyActionDispatcher::WhenDailyBonusClaimFailed.Subscribe([this](int) { ClaimRefused(); });
    // The hide is passed on as a callback, so this screen stays up until the reward display calls
    // it.
    _listeners += EconomyActionDispatcher::WhenDailyBonusAdRewardClaimed.Subscribe([this](const DailyBonusRewardData& reward) {
        if (auto* views = ViewManager::Instance())
            views->RewardChipAdded(reward.RewardAmount, [this] { HideAnimation().Forget("DailyBonusView"); });
    });
    // The event is static and shared by every opener of the fly-in, so other locations are
    // filtered out. Close and the advert button wait for this moment so that the player cannot
    // leave while the chips are still flying.
    _listeners += CurrencyAddedView::OnCurrencyAnimationFinished.Subscribe([this](CurrencyAddedLocation location, const std::string&) {
        if (location != CurrencyAddedLocation::DailyBonus)
            return;
        Helpers::SetActive(buttonWatchAds, _progress && _progress->IsAdBonusClaimable);
        Helpers::SetActive(buttonClose, true);
    });
    // The event carries no day. None is needed, as only today's ready tile shows a claim button.
    _listeners += DailyBonusItem::OnClickedClaim.Subscribe([this] { Claim(); });
    _listeners += AdsManager::OnDailyBonusRewardedAdLoaded.Subscribe([this] {
        if (buttonWatchAds)
            buttonWatchAds->SetInteractable(true);
    });
    _listeners += AdsManager::OnLoadingDailyBonusRewardedAdUpdated.Subscribe([this](bool interactable) {
        if (buttonWatchAds)
            buttonWatchAds->SetInteractable(interactable);
    });
    // The reward is requested only once the advert reports that it was earned, not when it is
    // opened.
    _listeners += AdsManager::OnDailyBonusRewardedAdRewarded.Subscribe([](const auto&) { UserServices::ClaimDailyBonusAdReward(); });
    if (buttonJustCollect)
        _listeners += buttonJustCollect->OnClick.Subscribe([this] { Claim(); });
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] { HideAnimation().Forget("DailyBonusView"); });
    if (buttonWatchAds)
        _listeners += buttonWatchAds->OnClick.Subscribe([this] {
            // Blocks a second tap while the advert is being shown; the two loading events above
            // can enable the button again.
            buttonWatchAds->SetInteractable(false);
            if (auto* ads = AdsManager::Instance())
                ads->ShowDailyBonusRewardedAd();
        });
    // On the first enabling Start has not run yet and does the opening itself. Without this test
    // the list would be built and animated twice.
    if (IsStarted())
        Open();
}

void DailyBonusView::Open()
{
    // All three are hidden first, since a reopened screen may still show those of its last visit.
    // ShowAnimation and the end of the fly-in bring back the right ones.
    for (auto* button : { buttonClose, buttonJustCollect, buttonWatchAds })
        Helpers::SetActive(button, false);
    // Has to come before ShowAnimation, which reads _progress and scales the tiles in _items.
    FillList();
    ShowAnimation().Forget("DailyBonusView");
    if (auto* ads = AdsManager::Instance())
        ads->LoadDailyBonusRewardedAd();
}

// Rebuilds the row from the user's stored progress. Old tiles are destroyed and the pointers to
// them cleared together, so that nothing keeps a dangling tile. Without a user or progress,
// _progress stays empty, which ShowAnimation takes as the sign to hide the screen.
void DailyBonusView::FillList()
{
    Helpers::DestroyChildren(dailyBonusItemContainer);
    _items.clear();
    _currentDailyBonusItem = nullptr;
    auto* user = User();
    _progress.reset();
    if (!user || !user->DailyBonusProgress) {
        Debug::LogError("DailyBonusProgress is null for " + std::to_string(user ? user->ProfileId : 0));
        return;
    }
    _progress = DailyBonusProgress::FromJson(*user->DailyBonusProgress);
    const float count = static_cast<float>(_progress->Rewards.size());
    for (size_t i = 0; i < _progress->Rewards.size(); ++i) {
        const auto& day = _progress->Rewards[i];
        DailyBonusItem* item = nullptr;
        {
            engine::BuildScope scope;
            // Centres the row on the container. Seven tiles get x from (0 - 3) * 215 = -645 to
            // +645, and a single tile sits at 0.
            item = BuildDailyBonusItem(dailyBonusItemContainer, { (static_cast<float>(i) - (count - 1) / 2) * ItemStep, 0 });
        }
        item->UpdateDailyBonusItem(day, *_progress);
        _items.push_back(item);
        // If no reward has the current day, the pointer stays null, and the claim handling allows
        // for that. The advert button offers the same amount as the day itself, without the VIP
        // extra.
        if (day.Day == _progress->Day) {
            _currentDailyBonusItem = item;
            if (textAdBonus)
                textAdBonus->SetText(fmt::format("+{0}", Helpers::ToCurrency(day.RewardAmount)));
        }
    }
}

engine::Task<> DailyBonusView::ShowAnimation()
{
    if (!_progress) {
        Hide();
        co_return;
    }
    // The view may be destroyed while the coroutine waits. The handle is checked after the await,
    // before any member is touched.
    engine::Handle<DailyBonusView> self(this);
    background->SetAlpha(0);
    buttonContainer->SetAlpha(0);
    textTitle->SetLocalScale({ 0, 0, 0 });
    auto sequence = engine::Sequence::Create();
    sequence.Append(UiTweens::Fade(background, 1, 0.5f).SetEase(engine::Ease::OutQuad));
    sequence.Append(UiTweens::Scale(textTitle, 1, 0.5f).SetEase(engine::Ease::OutBack));
    // The sum of the two 0.5 tweens appended above; it has to change along with them.
    const float itemsAt = 1.0f; // after the backdrop and the title
    for (size_t k = 0; k < _items.size(); ++k) {
        auto* rect = engine::RectTransform::Of(_items[k]->Owner());
        // Shrunk at once, because the tween starts only later and the tile would otherwise be
        // visible at full size until then.
        rect->SetLocalScale({ 0, 0, 0 });
        // Each tile starts 0.1 after the one before, so the seventh begins 0.6 after the first.
        sequence.Insert(itemsAt, UiTweens::Scale(rect, 1, 0.4f).SetEase(engine::Ease::OutBack).SetDelay(0.1f * static_cast<float>(k)));
    }
    sequence.Append(UiTweens::Fade(buttonContainer, 1, 0.5f).SetEase(engine::Ease::OutQuad));
    co_await sequence;
    // _progress is tested again because the list may have been refilled during the wait.
    if (!self.Get() || !_progress)
        co_return;
    // Read only now, after the wait, so a claim made during the animation counts. Exactly one of
    // the two buttons is shown.
    Helpers::SetActive(buttonJustCollect, _progress->IsRewardReady);
    Helpers::SetActive(buttonClose, !_progress->IsRewardReady);
}

// Plays the opening roughly backwards: the tiles shrink with the same stagger, then the buttons,
// the title and the backdrop go in turn. The view is hidden only when all of it has ended, and
// only if it still exists.
engine::Task<> DailyBonusView::HideAnimation()
{
    engine::Handle<DailyBonusView> self(this);
    auto sequence = engine::Sequence::Create();
    for (size_t k = 0; k < _items.size(); ++k)
        sequence.Insert(0, UiTweens::Scale(engine::RectTransform::Of(_items[k]->Owner()), 0, 0.4f)
                               .SetEase(engine::Ease::InBack)
                               .SetDelay(0.1f * static_cast<float>(k)));
    sequence.Append(UiTweens::Fade(buttonContainer, 0, 0.5f).SetEase(engine::Ease::InQuad));
    sequence.Append(UiTweens::Scale(textTitle, 0, 0.5f).SetEase(engine::Ease::InBack));
    sequence.Append(UiTweens::Fade(background, 0, 0.5f).SetEase(engine::Ease::InQuad));
    co_await sequence;
    if (auto* live = self.Get())
        live->Hide();
}

// Reached both from the collect button and, through the static event, from today's tile. It only
// sends the request; Claimed or ClaimRefused runs when the dispatcher reports the answer.
void DailyBonusView::Claim()
{
    Helpers::SetActive(buttonJustCollect, false);
    // A day's own claim button can be tapped before the show animation has ended; its end
    // must then not bring the collect button back beside close and the advert.
    if (_progress)
        _progress->IsRewardReady = false;
    UserServices::ClaimDailyBonus();
}

// Runs after the dispatcher has stored the new chip balance. The tile is marked, the user's record
// is told, and the fly-in starts; the way out appears only when that animation reports its end.
void DailyBonusView::Claimed(const DailyBonusRewardData& reward, int64_t vipBonus)
{
    if (_currentDailyBonusItem)
        _currentDailyBonusItem->MarkClaimed();
    if (auto* user = User())
        user->DailyBonusClaimed();
    if (auto* views = ViewManager::Instance()) {
        // The chips start from the claimed tile, or from the zero position if no tile matched the
        // current day.
        const auto origin = _currentDailyBonusItem ? engine::RectTransform::Of(_currentDailyBonusItem->Owner())->Position()
                                                   : engine::Vector3 {};
        // Reward and VIP bonus fly as one sum: 500 with a bonus of 50 shows 550. The location
        // passed here is what the end-of-animation handler checks for.
        _claimAnimationId = views->CurrencyAdded(reward.RewardAmount + vipBonus, 0, true, origin, true,
            CurrencyAddedLocation::DailyBonus);
    }
    if (auto* notifications = NotificationManager::Instance())
        notifications->DailyBonusReady();
}

void DailyBonusView::ClaimRefused()
{
    // The player is never left without a way out of the screen.
    Helpers::SetActive(buttonClose, true);
    // The advert button is not brought back here; it is revealed only by a finished fly-in for
    // this screen.
    if (auto* views = ViewManager::Instance())
        views->Toast("The daily bonus could not be collected. Please try again later.");
}

// ---------------------------------------------------------------- builders

DailyBonusItem* BuildDailyBonusItem(engine::GameObject* parent, Vector2 position)
{
    auto* tile = W::FramedPanel("Day", parent, Centre, position, { 200, 280 }, engine::Color::White(), P::Gold, 3);
    auto* inner = W::Rect("Inner", tile->Owner(), Centre, { 0, 0 }, { 188, 268 });
    W::Fill(inner, P::FeltLight)->SetRaycastTarget(false);
    // Sits on the panel's own object, because Awake looks there for the background image that is
    // tinted grey.
    auto* item = tile->Owner()->AddComponent<DailyBonusItem>();
    item->textDay = W::Label("Day Text", tile->Owner(), { 0.5f, 1 }, { 0, -28 }, { 190, 40 }, "", 28, P::Cream);
    auto* picture = W::Rect("Picture", tile->Owner(), Centre, { 0, 20 }, { 100, 90 });
    item->imageTier = W::Fill(picture, P::Gold);
    item->imageTier->SetRaycastTarget(false);
    W::Label("Coin", picture->Owner(), Centre, { 0, 0 }, { 100, 90 }, "$", 54, P::Wood);
    item->textChips = W::Label("Chips", tile->Owner(), Centre, { 0, -56 }, { 190, 40 }, "", 30, P::Gold);
    auto* check = W::Rect("Claimed", tile->Owner(), Centre, { 0, 20 }, { 110, 110 });
    // The overlay covers the picture but takes no taps itself.
    W::Fill(check, { 0, 0, 0, 0.35f })->SetRaycastTarget(false);
    W::Label("Mark", check->Owner(), Centre, { 0, 0 }, { 110, 110 }, "\u2713", 90, P::Play);
    item->imageCheck = check->Owner();
    auto* today = W::Rect("Today", tile->Owner(), { 0.5f, 1 }, { 0, 8 }, { 150, 30 });
    W::Fill(today, P::Red)->SetRaycastTarget(false);
    W::Label("Caption", today->Owner(), Centre, { 0, 0 }, { 150, 30 }, "TODAY", 20, P::Cream);
    item->imageToday = today->Owner();
    item->buttonClaim = W::Button("Claim", tile->Owner(), { 0.5f, 0 }, { 0, 34 }, { 160, 48 }, "CLAIM", P::Play, 24);
    auto* vip = W::Label("Vip Bonus", tile->Owner(), { 0.5f, 0 }, { 0, 84 }, { 190, 28 }, "", 18, P::Gold);
    item->textVipBonus = vip;
    item->vipBonusLabel = vip->Owner();
    // Shares its place with the claim button. They cannot both be visible, as one needs today's
    // status and the other tomorrow's.
    auto* next = W::Label("Next Ready In", tile->Owner(), { 0.5f, 0 }, { 0, 34 }, { 190, 36 }, "", 24, P::Cream);
    item->countdownNextReadyAt = next->Owner()->AddComponent<CountdownText>();
    item->nextReadyInLabel = next->Owner();
    for (int day = 1; day <= 7; ++day) {
        // Runs from 0 on day 1 to 1 on day 7, shifting the tint from gold to orange. Day 4 has 0.5
        // and gets 0.9, 0.55, 0.25.
        const float warmth = static_cast<float>(day - 1) / 6;
        item->daySprites.push_back({ 0.85f + 0.1f * warmth, 0.7f - 0.3f * warmth, 0.3f - 0.1f * warmth, 1 });
    }
    return item;
}

DailyBonusView* BuildDailyBonusView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Daily Bonus", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root, { 0, 0, 0, 0.82f });
    auto* view = root->AddComponent<DailyBonusView>();
    // Fades the backdrop alone. The title, the days and the buttons hang from the root and are
    // animated separately.
    view->background = WidgetFactory::FadeGroup(backdrop->Owner());
    view->textTitle = W::Label("Title", root, Centre, { 0, 300 }, { 1000, 90 }, "DAILY BONUS", 72, P::Gold)->Owner()
                          ->GetComponent<engine::RectTransform>();
    // Under the title, so it grows in and shrinks away with it.
    W::Label("Subtitle", view->textTitle->Owner(), Centre, { 0, -65 }, { 1200, 50 }, "Come back every day for bigger rewards!",
        32, P::Cream);
    view->dailyBonusItemContainer = W::Rect("Days", root, Centre, { 0, 20 }, { 1560, 300 })->Owner();
    auto* buttons = W::Rect("Buttons", root, Centre, { 0, -260 }, { 1200, 120 });
    // One group fades the whole button row, while each button is still switched on and off by
    // itself.
    view->buttonContainer = WidgetFactory::FadeGroup(buttons->Owner());
    view->buttonJustCollect = W::Button("Collect", buttons->Owner(), Centre, { 0, 0 }, { 360, 96 }, "COLLECT", P::Play, 40);
    // Collect, 360 wide at the centre, overlaps both close and the advert button, so it must be
    // hidden whenever either of them is shown.
    view->buttonClose = W::Button("Close", buttons->Owner(), Centre, { -220, 0 }, { 300, 96 }, "CLOSE", P::WoodLight, 36);
    view->buttonWatchAds = W::Button("Watch Ad", buttons->Owner(), Centre, { 200, 0 }, { 380, 96 }, "", P::Gem, 30);
    // The button is built without a caption; a fixed label on the left and the bonus amount,
    // filled in by FillList, share it instead.
    W::Label("Caption", view->buttonWatchAds->Owner(), Centre, { -50, 0 }, { 220, 80 }, "WATCH AD", 30, P::Cream);
    view->textAdBonus = W::Label("Bonus", view->buttonWatchAds->Owner(), Centre, { 110, 0 }, { 150, 80 }, "", 30, P::Gold);
    view->SetKey(ViewKey::DailyBonus);
    return view;
}

}
