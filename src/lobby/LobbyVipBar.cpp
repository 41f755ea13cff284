/*
 * Builds the VIP progress bar and keeps its fill and text in step with the player's level.
 * WhenStarted records the fill's built height and empties it, and UpdateVipLevel then animates the
 * width with that height. Updates come when the bar is added to the scene and on each VIP level
 * event while it is enabled.
 */
#include "lobby/LobbyVipBar.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyFeatureStates.h"
#include "lobby/LobbyWidgets.h"
#include "ui/UiTweens.h"

#include <algorithm>
#include <cmath>

namespace qb {

void LobbyVipBar::WhenStarted()
{
    if (!fill)
        return;
    // Recorded before the width is emptied. UpdateVipLevel sizes the fill with this height, which
    // is 0 until this has run.
    _fillHeight = fill->SizeDelta().y;
    fill->SetSizeDelta({ 0, _fillHeight });
}

void LobbyVipBar::WhenEnabled()
{
    _onVipLevel = UserManager::OnVipLevelUpdated.Subscribe([this] { UpdateVipLevel(); });
}

void LobbyVipBar::UpdateVipLevel()
{
    const auto vip = LobbyRewardStatesSeam->VipLevelProgress();
    if (!vip)
        return;
    // A fill past either end of its track would leave the bar.
    const float progress = std::clamp(vip->progress, 0.0f, 1.0f);
    if (auto* rect = fill.Get()) {
        // Ends a size tween still running, so two updates within a second do not pull the fill to
        // different widths.
        UiTweens::Stop(rect);
        UiTweens::Size(rect, { progress * _maxFillWidth, _fillHeight }, FillSeconds).SetEase(engine::Ease::OutCubic);
    }
    if (textProgress)
        textProgress->SetText(vip->isMax ? MaxText : std::to_string(int(std::floor(vip->progress * 100))) + "%");
}

LobbyVipBar* BuildLobbyVipBar(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size)
{
    using W = LobbyWidgets;
    using P = LobbyPalette;
    auto* track = W::FramedPanel("VipBar", parent, anchor, position, size, P::FeltDark, P::Gold, 2);
    track->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* bar = track->Owner()->AddComponent<LobbyVipBar>();
    const float inset = 3;
    // A 200 by 20 bar gets a 194 by 14 fill. The inset of 3 is one more than the frame's border of
    // 2, which leaves a thin line of track around the fill.
    auto* fill = W::Rect("Fill", track->Owner(), { 0, 0.5f }, { inset, 0 }, { size.x - 2 * inset, size.y - 2 * inset });
    // The pivot is on the left edge, so a wider fill grows to the right only.
    fill->SetPivot({ 0, 0.5f });
    // Amber, so that the cream figures read on the fill and on the empty track alike.
    W::Fill(fill, { 0.72f, 0.5f, 0.12f, 1 })->SetRaycastTarget(false);
    bar->fill = fill;
    // Must match the width the fill was built with, as progress 1 is drawn at exactly this width.
    bar->_maxFillWidth = size.x - 2 * inset;
    bar->textProgress = W::Label("Text", track->Owner(), { 0.5f, 0.5f }, { 0, 0 }, size, "", size.y * 0.8f, P::Cream);
    bar->textProgress->SetRaycastTarget(false);
    return bar;
}

}
