/*
 * Draws the score gap against the thresholds of a PointGapModifier and plays the multiplier badge.
 * AnimatePointGapModifier stores the modifier's numbers, rebuilds dividers and segments from them,
 * then slides the marker to the gap; ResetPointGap first takes fill and marker back to zero. The
 * badge and the popup fade in coroutines that may outlive their widget, so they keep a handle and
 * test it after waiting. Tweens on a target are killed before its value is set by hand, or a
 * running one could overwrite it.
 */
#include "table/ending/PointGapDisplays.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "table/model/GameManager.h"
#include "ui/ProgressBar.h"
#include "ui/UiTweens.h"

#include <algorithm>
#include <string>

namespace qb {

// ---------------------------------------------------------------- segment and divider

void PointGapMultiplier::SetMultiplier(int multiplier)
{
    _multiplier = multiplier;
    Redraw();
}

void PointGapMultiplier::SetSelected(bool selected)
{
    _isSelected = selected;
    Redraw();
}

// Both texts get the number whatever the selection is, so the hidden one is already right when the
// selection changes.
void PointGapMultiplier::Redraw()
{
    Helpers::SetActive(iconYellow.Get(), _isSelected);
    Helpers::SetActive(textMultiplierYellow.Get(), _isSelected);
    Helpers::SetActive(iconGray.Get(), !_isSelected);
    Helpers::SetActive(textMultiplierGray.Get(), !_isSelected);
    const std::string text = std::to_string(_multiplier) + "x";
    if (textMultiplierYellow)
        textMultiplierYellow->SetText(text);
    if (textMultiplierGray)
        textMultiplierGray->SetText(text);
}

void PointGapDivider::UpdateValue(int threshold)
{
    if (textValue)
        textValue->SetText(std::to_string(threshold) + "pts");
}

// ---------------------------------------------------------------- bar

void PointGapDisplayer::ResetPointGap()
{
    if (progressBar) {
        progressBar->ResetFill();
        progressBar->SetValues(0, progressBarWidth, true);
    }
    if (textCurrentPointGap)
        textCurrentPointGap->SetText("0");
    // The slide has to stop before the marker is put at x 0, or its next step would move it away
    // again. The height is kept.
    _marker.Kill();
    if (currentPointGapTransform) {
        const auto at = currentPointGapTransform->AnchoredPosition();
        currentPointGapTransform->SetAnchoredPosition({ 0, at.y });
    }
}

engine::Task<> PointGapDisplayer::AnimatePointGapModifier(const PointGapModifier& modifier, int gap, int multiplierInForce)
{
    // The leading 1 covers the stretch below the first threshold. Ranges {30, 60} with multipliers
    // {2, 3} give {1, 2, 3}: 1x up to 30, 2x up to 60 and 3x beyond.
    _multipliers = { 1 };
    _multipliers.insert(_multipliers.end(), modifier.Multipliers.begin(), modifier.Multipliers.end());
    _dividers = modifier.Ranges;
    // A mismatch is logged and drawing goes on; MultiplierAt keeps the lookup inside the list.
    if (modifier.Ranges.size() != modifier.Multipliers.size())
        engine::Debug::LogError("Point gap modifier " + std::to_string(modifier.Id) + " has " + std::to_string(modifier.Ranges.size())
            + " ranges and " + std::to_string(modifier.Multipliers.size()) + " multipliers; a missing multiplier is drawn as 1");
    PlaceDividers(multiplierInForce);
    co_await SetPointGap(gap);
}

// A range without its multiplier reads 1, the multiplier of no modifier at all.
int PointGapDisplayer::MultiplierAt(size_t index) const
{
    return index < _multipliers.size() ? _multipliers[index] : 1;
}

// Replaces the old parts with one segment per range plus a last one for the rest of the bar. At
// width 600, ranges {30, 60} give segments of 180 and 180, then 240. Ranges have to ascend, or a
// width comes out negative.
void PointGapDisplayer::PlaceDividers(int multiplierInForce)
{
    Helpers::DestroyChildren(dividerContainer.Get());
    Helpers::DestroyChildren(multiplierContainer.Get());
    int remaining = progressBarWidth;
    for (size_t i = 0; i < _dividers.size(); ++i) {
        AddDivider(_dividers[i]);
        const int length = _dividers[i] - (i == 0 ? 0 : _dividers[i - 1]);
        const int width = length * progressBarWidth / FullScale;
        AddSegment(width, MultiplierAt(i), multiplierInForce);
        // Integer division rounds widths down. Subtracting what was used gives the lost units to
        // the last segment, so the segments add up to the bar's width.
        remaining -= width;
    }
    // The list holds at least the leading 1 here, as AnimatePointGapModifier fills it first. With
    // no ranges this single segment spans the whole bar.
    AddSegment(remaining, _multipliers.back(), multiplierInForce);
    if (multiplierContainer)
        engine::LayoutRebuilder::ForceRebuild(multiplierContainer.Get());
}

void PointGapDisplayer::AddDivider(int threshold)
{
    if (!pointGapDividerPrefab || !dividerContainer)
        return;
    auto* object = pointGapDividerPrefab(dividerContainer.Get());
    auto* rect = engine::RectTransform::Of(object);
    // Same formula as the segment widths: threshold 30 on a 600 wide bar sits at x 180.
    rect->SetAnchoredPosition({ static_cast<float>(threshold * progressBarWidth / FullScale), 0 });
    if (auto* divider = object->GetComponent<PointGapDivider>())
        divider->UpdateValue(threshold);
}

void PointGapDisplayer::AddSegment(int width, int multiplier, int multiplierInForce)
{
    if (!multiplierPrefab || !multiplierContainer)
        return;
    auto* object = multiplierPrefab(multiplierContainer.Get());
    engine::RectTransform::Of(object)->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, static_cast<float>(width));
    if (auto* segment = object->GetComponent<PointGapMultiplier>()) {
        segment->SetMultiplier(multiplier);
        // Compared by value, not by position, so two segments with the same multiplier would both
        // light up.
        segment->SetSelected(multiplier == multiplierInForce);
    }
}

engine::Task<> PointGapDisplayer::SetPointGap(int gap)
{
    // A gap of 130 is drawn and labelled as 100, with x at the full 600; a gap of 25 gives x 150.
    const int clamped = std::min(gap, FullScale);
    const auto x = static_cast<int64_t>(static_cast<double>(clamped) / FullScale * progressBarWidth);
    if (progressBar) {
        progressBar->ResetFill();
        progressBar->SetValues(x, static_cast<int64_t>(progressBarWidth), true);
    }
    if (textCurrentPointGap)
        textCurrentPointGap->SetText(std::to_string(clamped));
    if (!currentPointGapTransform)
        co_return;
    const float y = currentPointGapTransform->AnchoredPosition().y;
    // Kept in a member so that ResetPointGap and OnDestroy can stop the slide.
    _marker = UiTweens::MoveAnchored(currentPointGapTransform.Get(), { static_cast<float>(x), y }, MarkerSeconds);
    co_await _marker;
}

// ---------------------------------------------------------------- multiplier badge

void PointGapModalAnimation::WhenAwake()
{
    _group = Owner()->GetComponent<engine::CanvasGroup>();
}

// The badge stays inactive until Animate switches it on.
void PointGapModalAnimation::WhenStarted()
{
    Reset();
    Owner()->SetActive(false);
}

void PointGapModalAnimation::Reset()
{
    if (_group) {
        engine::Tweens::KillTarget(_group.Get());
        _group->SetAlpha(0);
    }
    if (multiplierGroup) {
        engine::Tweens::KillTarget(multiplierGroup.Get());
        multiplierGroup->SetLocalScale({ 0, 0, 0 });
    }
}

void PointGapModalAnimation::UpdateMultiplier(int value)
{
    _multiplier = value;
    if (textPointGapMultiplier)
        textPointGapMultiplier->SetText(std::to_string(value) + "x");
}

engine::Task<> PointGapModalAnimation::Animate(int multiplier)
{
    engine::Handle<PointGapModalAnimation> self(this);
    Reset();
    Owner()->SetActive(true);
    UpdateMultiplier(multiplier);
    if (_group)
        co_await AnimationHelpers::Appear(_group.Get(), 1, 0.4f);
    if (!self)
        co_return;
    if (multiplierGroup)
        co_await AnimationHelpers::Scale(multiplierGroup.Get(), initialScale, { 1, 1, 1 }, 0.4f);
    // The delay touches no member, so one check after it covers the scaling before it too.
    co_await engine::Delay(0.5);
    if (!self)
        co_return;
    if (multiplierGroup)
        co_await AnimationHelpers::ScaleTo(multiplierGroup.Get(), { 0, 0, 0 }, 0.5f, engine::Ease::InBack);
    if (!self)
        co_return;
    if (_group)
        co_await AnimationHelpers::Disappear(_group.Get(), 0, 0.4f);
    if (self)
        Owner()->SetActive(false);
}

// ---------------------------------------------------------------- help popup

void PointGapPopup::WhenAwake()
{
    _group = Owner()->GetComponent<engine::CanvasGroup>();
    Reset();
}

void PointGapPopup::WhenStarted()
{
    Owner()->SetActive(false);
}

void PointGapPopup::Reset()
{
    if (buttonClose)
        buttonClose->SetInteractable(false);
    // Leaves the popup transparent and its button locked, the state from which FadeIn starts.
    if (_group) {
        engine::Tweens::KillTarget(_group.Get());
        _group->SetAlpha(0);
    }
}

void PointGapPopup::WhenEnabled()
{
    if (buttonClose)
        _close = buttonClose->OnClick.Subscribe([this] { OnClickClose(); });
}

// Draws the bar from the running game's gap and multiplier. Without a game, a modifier or a bar,
// nothing is drawn.
void PointGapPopup::WhenAddedToScene()
{
    auto* game = GameManager::Instance();
    if (!game || !game->Session().CurrentPointGapModifier || !pointGapDisplayer)
        return;
    pointGapDisplayer->ResetPointGap();
    auto drawn = pointGapDisplayer->AnimatePointGapModifier(
        *game->Session().CurrentPointGapModifier, game->CurrentPointGap(), game->ComputedPointGapMultiplier());
}

void PointGapPopup::Show()
{
    // Resetting before activation keeps the popup from flashing up at its old opacity.
    Reset();
    Owner()->SetActive(true);
    auto fade = FadeIn(engine::Handle<PointGapPopup>(this));
}

void PointGapPopup::OnClickClose()
{
    // Locked at once, so a second click can't start a second fade.
    if (buttonClose)
        buttonClose->SetInteractable(false);
    auto fade = FadeOut(engine::Handle<PointGapPopup>(this));
}

// Static and given a handle by value: after the wait the popup may be gone, and the handle can
// tell.
engine::Task<> PointGapPopup::FadeIn(engine::Handle<PointGapPopup> self)
{
    if (self->_group)
        co_await UiTweens::Fade(self->_group.Get(), 1, FadeInSeconds).SetEase(engine::Ease::OutQuad);
    // Closing becomes possible when the fade is complete, so the two fades don't compete over the
    // alpha.
    if (self && self->buttonClose)
        self->buttonClose->SetInteractable(true);
}

engine::Task<> PointGapPopup::FadeOut(engine::Handle<PointGapPopup> self)
{
    if (self->_group) {
        engine::Tweens::KillTarget(self->_group.Get());
        co_await UiTweens::Fade(self->_group.Get(), 0, FadeOutSeconds);
    }
    if (!self)
        co_return;
    // Unlocked while about to be hidden; the next Show locks it again through Reset.
    if (self->buttonClose)
        self->buttonClose->SetInteractable(true);
    self->Owner()->SetActive(false);
}

}
