/*
 * Shows a streak count on an icon and fades a tooltip in and out on a click. SetCount decides
 * whether the object is active, pops it up from zero scale when it was not visible before, and
 * writes the number. A click runs ShowTooltip as a detached task that works on a handle to the
 * tooltip instead of the icon.
 */
#include "ui/StreakIcon.h"

#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "ui/UiTweens.h"

#include <algorithm>

namespace qb {

namespace {

constexpr float PopSeconds = 0.5f;
constexpr float TooltipFadeSeconds = 0.4f;
constexpr double TooltipShownSeconds = 3;

}

void StreakIcon::WhenAwake()
{
    _textStreak = GetComponentInChildren<engine::Text>(true);
    _button = GetComponent<engine::Button>();
}

void StreakIcon::WhenStarted()
{
    if (canvasTooltip)
        canvasTooltip->SetAlpha(0);
}

void StreakIcon::WhenEnabled()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] { OnClickStreak(); });
}

void StreakIcon::SetCount(int value)
{
    // Read before SetActive changes it, so the pop plays on appearing and not on each new count.
    bool wasShown = Owner()->ActiveInHierarchy();
    if (value < MinimumShown) {
        Owner()->SetActive(false);
        return;
    }
    Owner()->SetActive(true);
    if (!wasShown) {
        auto* rect = engine::RectTransform::Of(Owner());
        UiTweens::Stop(rect);
        rect->SetLocalScale({ 0, 0, 0 });
        UiTweens::Scale(rect, 1, PopSeconds);
    }
    if (_textStreak)
        _textStreak->SetText(std::to_string(std::min(value, MaximumShown)));
}

void StreakIcon::OnClickStreak()
{
    if (!canvasTooltip)
        return;
    UiTweens::Stop(canvasTooltip);
    engine::FireAndForget(ShowTooltip(canvasTooltip), "StreakIcon tooltip");
}

engine::Task<> StreakIcon::ShowTooltip(engine::Handle<engine::CanvasGroup> tooltip)
{
    co_await AnimationHelpers::Appear(tooltip.Get(), 1, TooltipFadeSeconds);
    co_await engine::Delay(TooltipShownSeconds);
    // The tooltip may be gone after the wait, hence the second lookup.
    if (auto* group = tooltip.Get())
        AnimationHelpers::Disappear(group, 0, TooltipFadeSeconds);
}

}
