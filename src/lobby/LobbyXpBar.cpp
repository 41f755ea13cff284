/*
 * Shows the user's progress through the level their XP reaches, with the level's name and a count
 * of unclaimed rewards. The builder creates the widgets and hands them to the component; Start
 * then records the fill's height and empties it before the first refresh. XP events redraw the
 * level, reward events the badge. Disabling drops both subscriptions, so enabling again refreshes
 * everything to catch up on changes missed meanwhile.
 */
#include "lobby/LobbyXpBar.h"

#include "account/LevelLadder.h"
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BadgeNotification.h"
#include "lobby/LobbyWidgets.h"
#include "ui/UiTweens.h"
#include "ui/WidgetKit.h"

#include <algorithm>

namespace qb {

void LobbyXpBar::Start()
{
    _started = true;
    if (fill) {
        _fillHeight = fill->SizeDelta().y;
        fill->SetSizeDelta({ 0, _fillHeight });
    }
    Shown();
}

void LobbyXpBar::OnEnable()
{
    _subscriptions += UserManager::OnXpUpdated.Subscribe([this] { UpdateLevel(); });
    _subscriptions += LobbyLevelProgressSeam->WhenUnclaimedRewardsUpdated([this] { UpdateBadge(); });
    // Until Start has read the fill's height, a refresh would size the fill with height 0, so the
    // first one is left to Start.
    if (_started)
        Shown();
}

void LobbyXpBar::Shown()
{
    UpdateLevel();
    UpdateBadge();
}

void LobbyXpBar::UpdateLevel()
{
    auto* user = UserManager::Instance();
    if (!user)
        return;
    // The XP event comes before the account moves its current level, so the level is the
    // one the new XP reaches.
    const auto level = LevelLadderSeam->GetLevelByXp(user->Xp());
    if (!level)
        return;
    // A fill past either end of its track would leave the bar.
    const float progress = std::clamp(LobbyLevelProgressSeam->ProgressOf(*level, user->Xp()), 0.0f, 1.0f);
    if (fill) {
        // XP can change again within the second a tween takes; the older tween must stop or both
        // would drive the size.
        UiTweens::Stop(fill);
        UiTweens::Size(fill, { progress * _maxFillWidth, _fillHeight }, FillSeconds).SetEase(engine::Ease::OutCubic);
    }
    if (textLevel)
        textLevel->SetText(LobbyLevelProgressSeam->NameOf(*level));
}

LobbyXpBar* BuildLobbyXpBar(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size)
{
    using W = LobbyWidgets;
    using P = LobbyPalette;
    auto* track = W::FramedPanel("Level", parent, anchor, position, size, P::FeltDark, P::Gold, 2);
    track->Owner()->AddComponent<engine::Button>();
    auto* bar = track->Owner()->AddComponent<LobbyXpBar>();
    const float inset = 4;
    bar->fill = W::Rect("Fill", track->Owner(), { 0, 0.5f }, { inset, 0 }, { size.x - 2 * inset, size.y - 2 * inset });
    bar->fill->SetPivot({ 0, 0.5f });
    W::Fill(bar->fill, P::Play)->SetRaycastTarget(false);
    // With size.x = 300 the full width is 292, so a progress of 0.5 gives a fill 146 wide.
    bar->_maxFillWidth = size.x - 2 * inset;
    bar->textLevel = W::Label("Text", track->Owner(), { 0.5f, 0.5f }, { 0, 0 }, size, "", size.y * 0.62f, P::Cream);
    bar->levelRewardNotification = WidgetKit::Badge(track->Owner(), NotificationType::Count, size.y);
    return bar;
}

void LobbyXpBar::UpdateBadge()
{
    if (levelRewardNotification)
        levelRewardNotification->SetCount(LobbyLevelProgressSeam->UnclaimedRewardCount());
}

}
