/*
 * Fills and animates the parts of the post-game panel that show what a match brought: the rewards
 * row, the chest card and the player cards. The row writes its texts first, settles its layout,
 * then pops its groups in one by one before the streak line and the flying pot. The chest card is
 * switched between its states at once, without animation. A player card runs its own balloon timer
 * and winner animation. Animations that wait hold a handle to their own object, because it may be
 * destroyed in the meantime.
 */
#include "table/ending/PostGameRewards.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "net/NetworkManager.h"
#include "table/ending/ChestCatalogue.h"
#include "table/ending/EndingSounds.h"
#include "ui/ChipLabel.h"
#include "ui/FacebookImageLoader.h"
#include "ui/StreakIcon.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

namespace {

// Barely visible: the group takes its place in the layout without being seen.
constexpr float LaidOutButHidden = 0.00001f;

// Gives null for an unset transform or one without a CanvasGroup; the users of the result then
// leave out the fade and still do the scaling.
engine::CanvasGroup* GroupOf(const engine::Handle<engine::RectTransform>& rect)
{
    return rect ? rect->Owner()->GetComponent<engine::CanvasGroup>() : nullptr;
}

}

// ---------------------------------------------------------------- rewards row

void PostGameRewardsView::WhenAwake()
{
    // The groups are looked up once, on the objects the handles name, so the transforms must be
    // assigned before this runs.
    _group = Owner()->GetComponent<engine::CanvasGroup>();
    _multiplierGroup = GroupOf(multiplierTransform);
    _potGroup = GroupOf(potTransform);
    _xpGroup = GroupOf(xpTransform);
}

void PostGameRewardsView::Reset()
{
    // Blank texts keep the last match's numbers from showing before Show writes new ones.
    for (auto* text : { textRewardPotMultiplier.Get(), textPot.Get(), textXp.Get() })
        if (text)
            text->SetText("");
    Helpers::SetActive(winStreakBonusContainer.Get(), false);
}

void PostGameRewardsView::PrepareForLayout()
{
    for (auto* group : { _multiplierGroup.Get(), _potGroup.Get(), _xpGroup.Get() })
        if (group)
            group->SetAlpha(LaidOutButHidden);
    // Full scale matters for a second run, since an earlier one that was cut short can leave a
    // group partly grown.
    for (auto* rect : { multiplierTransform.Get(), potTransform.Get(), xpTransform.Get() })
        if (rect)
            rect->SetLocalScale({ 1, 1, 1 });
}

void PostGameRewardsView::RebuildLayout()
{
    if (groupContainer)
        engine::LayoutRebuilder::ForceRebuild(*groupContainer);
}

engine::Task<> PostGameRewardsView::Show(int multiplier, int xp, int64_t pot, bool won, int streakXp)
{
    // Taken before the first wait, while the object surely exists; afterwards it tells whether the
    // view is still there.
    engine::Handle<PostGameRewardsView> self(this);
    PrepareForLayout();
    engine::Tweens::KillTarget(textRewardPotMultiplier.Get());
    engine::Tweens::KillTarget(multiplierTransform.Get());
    engine::Tweens::KillTarget(xpTransform.Get());
    if (textPot)
        textPot->SetText(Helpers::ToCurrency(pot));
    if (textXp)
        textXp->SetText(std::to_string(xp));
    if (textRewardPotMultiplier)
        textRewardPotMultiplier->SetText(std::to_string(multiplier) + "X");
    // Rebuilt while the groups have their new texts and full scale. Shrinking them comes after, so
    // the pops grow from settled places.
    RebuildLayout();
    for (auto* rect : { potTransform.Get(), xpTransform.Get(), multiplierTransform.Get() })
        if (rect)
            rect->SetLocalScale({ 0, 0, 0 });
    // Without a CanvasGroup there is nothing to fade, so the row is simply switched on.
    if (_group)
        co_await AnimationHelpers::Appear(_group.Get(), 1, GroupSeconds);
    else
        Owner()->SetActive(true);
    if (!self)
        co_return;
    co_await ShowGroup(self, multiplierTransform.Get(), _multiplierGroup.Get());
    co_await ShowGroup(self, potTransform.Get(), _potGroup.Get());
    co_await ShowGroup(self, xpTransform.Get(), _xpGroup.Get());
    if (!self)
        co_return;
    // A lost match or a bonus of 0 hides the line, which also clears one left from an earlier
    // match.
    if (won && streakXp > 0)
        ShowWinStreak(streakXp);
    else
        Helpers::SetActive(winStreakBonusContainer.Get(), false);
    auto* network = NetworkManager::Instance();
    // A lost match sends no chips flying, and neither does a won one while the connection is down.
    if (won && network && network->IsConnected())
        FlyPotToBalance(pot);
}

engine::Task<> PostGameRewardsView::ShowGroup(engine::Handle<PostGameRewardsView> self, engine::RectTransform* group,
    engine::CanvasGroup* opacity)
{
    // A missing group ends the step at once, without sound or delay, and the next group follows
    // directly.
    if (!self || !group)
        co_return;
    PlayEndingSound(SoundKey::PostGameRewardShow);
    auto sequence = engine::Sequence::Create();
    sequence.Append(UiTweens::Scale(group, 1, GroupSeconds).SetEase(engine::Ease::OutSine));
    // Joined rather than appended, so the fade runs during the scaling and the step still takes
    // 0.4 seconds.
    if (opacity)
        sequence.Join(UiTweens::Fade(opacity, 1, GroupSeconds).SetEase(engine::Ease::OutSine));
    sequence.SetLink(self->Owner());
    co_await sequence;
    // The wait may have outlived the view. If it is still there, the layout is settled again now
    // that the group has reached full scale.
    if (self)
        self->RebuildLayout();
}

void PostGameRewardsView::ShowWinStreak(int streakXp)
{
    // Shown first: the badge finds its own text when it first wakes.
    Helpers::SetActive(winStreakBonusContainer.Get(), true);
    if (winStreakBonusIcon)
        winStreakBonusIcon->SetCount(streakXp);
    if (winStreakBonusText)
        winStreakBonusText->SetText(fmt::format("WIN STREAK +{}XP BONUS", streakXp));
    if (!winStreakBonusContainer)
        return;
    auto* line = engine::RectTransform::Of(winStreakBonusContainer.Get());
    // Stops a pop left from an earlier show, which would otherwise go on changing the scale
    // against the new one.
    engine::Tweens::KillTarget(line);
    PlayEndingSound(SoundKey::WinStreak);
    line->SetLocalScale({ 0, 0, 0 });
    UiTweens::Scale(line, 1, StreakSeconds).SetEase(engine::Ease::OutBack);
}

// The balance is the server's; this only shows the chips flying to it.
void PostGameRewardsView::FlyPotToBalance(int64_t pot)
{
    auto* views = ViewManager::Instance();
    if (!views || !textPot)
        return;
    const auto from = engine::RectTransform::Of(textPot->Owner())->Position();
    views->CurrencyAdded(pot, 0, false, from, true, CurrencyAddedLocation::PostGame);
}

// ---------------------------------------------------------------- chest card

void PostGameChest::ShowChest(const std::optional<ChestDropResultData>& drop)
{
    std::optional<ChestKindView> chest;
    // A chest is looked up when a slot is free and the id is above 0. With id 3, free slots and a
    // catalogue entry, the chest is shown; with id 0, or an id that yields no chest, both groups
    // end up off.
    if (drop && !drop->AreSlotsFull && drop->ChestId > 0)
        chest = ChestCatalogueSeam->GetChest(drop->ChestId);
    if (chest) {
        Helpers::SetActive(newChest.Get(), true);
        Helpers::SetActive(slotsFull.Get(), false);
        if (chestImage)
            chestImage->SetSprite(engine::Resources::LoadSprite(chest->AssetPath));
        if (textChestName)
            textChestName->SetText(chest->Name);
        return;
    }
    Helpers::SetActive(newChest.Get(), false);
    // No drop at all also lands here and leaves the card without a notice.
    Helpers::SetActive(slotsFull.Get(), drop && drop->AreSlotsFull);
}

// ---------------------------------------------------------------- player card

void AvatarPostGame::Awake()
{
    HideBalloon();
}

void AvatarPostGame::OnDisable()
{
    HideBalloon();
}

void AvatarPostGame::SetPlayer(const qb::Player& player)
{
    _player = player;
    if (textPlayerName)
        textPlayerName->SetText(player.Name);
    // An empty name gets a question mark, so the picture frame is not left bare.
    if (textInitial)
        textInitial->SetText(player.Name.empty() ? "?" : player.Name.substr(0, 1));
    if (facebookImageLoader)
        facebookImageLoader->Load(player.FbUid.value_or(""), player.AvatarId);
    if (chipLabel)
        chipLabel->UpdateChips(player.Chips);
}

void AvatarPostGame::SetReady(bool ready)
{
    if (!textReady)
        return;
    // Kills a fade still under way before the alpha goes to 0; otherwise it could bring the mark
    // back after SetReady(false).
    engine::Tweens::KillTarget(textReady.Get());
    textReady->SetAlpha(0);
    if (!ready)
        return;
    PlayEndingSound(SoundKey::MatchFound);
    UiTweens::Fade(textReady.Get(), 1, 0.4f);
    ShowChat("Ready!", true);
}

void AvatarPostGame::ShowChat(const std::string& text, bool stationary)
{
    if (!chatBalloon)
        return;
    // Drops the timer of the previous message, which would close the new one too early. With a
    // timed message at 0 s and another at 2 s, the balloon closes at 4.5 s, not at 2.5 s.
    _balloonHold.Kill();
    if (chatBalloonText)
        chatBalloonText->SetText(text);
    chatBalloon->SetActive(true);
    auto* rect = engine::RectTransform::Of(chatBalloon.Get());
    rect->SetLocalScale({ 0, 0, 0 });
    UiTweens::Scale(rect, 1, 0.3f).SetEase(engine::Ease::OutBack);
    // A stationary message gets no timer and stays until HideBalloon runs or another message
    // replaces it.
    if (stationary)
        return;
    engine::Handle<AvatarPostGame> self(this);
    _balloonHold = engine::Tweens::DelayedCall(BalloonHoldSeconds, [self] {
        if (self)
            self->HideBalloon();
    });
}

void AvatarPostGame::HideBalloon()
{
    _balloonHold.Kill();
    Helpers::SetActive(chatBalloon.Get(), false);
}

bool AvatarPostGame::IsWinnerShown() const
{
    // Reads the group's own active flag, so the answer stays true even while a parent object is
    // hidden.
    return winnerGroup && winnerGroup->ActiveSelf();
}

void AvatarPostGame::SetWinner(bool isWinner, bool animated)
{
    Helpers::SetActive(winnerBackground.Get(), isWinner);
    Helpers::SetActive(winnerGroup.Get(), isWinner);
    // The parts are switched on before the animation starts, and SetWinner returns without waiting
    // for it to end.
    if (isWinner && animated)
        auto animation = AnimateWinner(engine::Handle<AvatarPostGame>(this));
}

engine::Task<> AvatarPostGame::AnimateWinner(engine::Handle<AvatarPostGame> self)
{
    // Everything is put in its start state before the delay, so the decoration does not flash at
    // full size first.
    for (auto* part : { self->winnerText.Get(), self->leftTrompet.Get(), self->rightTrompet.Get() })
        if (part) {
            engine::Tweens::KillTarget(part);
            part->SetLocalScale({ 0, 0, 0 });
        }
    if (self->winnerBackground) {
        engine::Tweens::KillTarget(self->winnerBackground.Get());
        self->winnerBackground->SetAlpha(0);
    }
    co_await engine::Delay(0.25);
    if (!self)
        co_return;
    constexpr float Seconds = 0.5f;
    if (self->winnerBackground)
        UiTweens::Fade(self->winnerBackground.Get(), 1, Seconds).SetEase(engine::Ease::OutBack);
    if (self->winnerText)
        UiTweens::Scale(self->winnerText.Get(), 1, Seconds).SetEase(engine::Ease::OutBack);
    if (self->leftTrompet)
        UiTweens::Scale(self->leftTrompet.Get(), 1, Seconds).SetEase(engine::Ease::OutBack).SetDelay(0.15f);
    // The trumpets follow the ribbon in turn. Counted from the call, this last one starts at 0.25
    // + 0.3 = 0.55 s and is done after 1.05 s.
    if (self->rightTrompet)
        UiTweens::Scale(self->rightTrompet.Get(), 1, Seconds).SetEase(engine::Ease::OutBack).SetDelay(0.3f);
}

void AvatarPostGame::Reset()
{
    SetWinner(false, false);
    SetReady(false);
}

}
