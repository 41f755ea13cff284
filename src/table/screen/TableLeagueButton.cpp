/*
 * Shows the player's league standing on the table and plays its two animations, a rank count and a
 * promotion pop. League events arrive through subscriptions made when the button is enabled; a
 * rank change goes through UpdateValues, which either writes the rank at once or starts a
 * coroutine. Both coroutines drive the same containers and tweens that ResetAnimation puts back to
 * rest. Since they can outlive the button, they hold a handle to it and test that after a wait
 * before using its members.
 */
#include "table/screen/TableLeagueButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueWidgets.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <algorithm>
#include <string>

namespace qb {

namespace {

// Points into the manager's own record, so the result must not be kept past this call's use. It is
// null both when there is no manager and when the player has no division yet.
const LeagueDivisionData* CurrentDivision(const LeagueManager* leagues)
{
    return leagues && leagues->Division ? &*leagues->Division : nullptr;
}

void Switch(engine::CanvasGroup* group, bool on)
{
    if (group)
        group->Owner()->SetActive(on);
}

}

void TableLeagueButton::WhenAwake() { _button = GetComponent<engine::Button>(); }

void TableLeagueButton::WhenEnabled()
{
    _subscriptions += LeagueManager::OnLeagueProgressUpdated.Subscribe([this](ProgressChangeDirection direction) {
        engine::Debug::Log("OnLeagueProgressUpdated");
        UpdateValues(direction);
    });
    _subscriptions += LeagueManager::OnInstantPromoted.Subscribe([this](const LeagueDivisionData&, const LeagueDivisionData& division) {
        // The first argument, unused here, is left unnamed; the second is the division that gets
        // shown.
        engine::FireAndForget(OnInstantPromoted(division), "TableLeagueButton.OnInstantPromoted");
    });
    if (_button)
        _subscriptions += _button->OnClick.Subscribe([this] { OnClick(); });
}

void TableLeagueButton::WhenAddedToScene()
{
    ResetAnimation();
    UpdateValues(ProgressChangeDirection::None);
}

// Returns the animated parts to rest. Tweens are stopped before alpha is written, because a fade
// still running would overwrite the 0 on its next step.
void TableLeagueButton::ResetAnimation()
{
    Helpers::SetActive(redArrow.Get(), false);
    Helpers::SetActive(greenArrow.Get(), false);
    if (textContainer) {
        UiTweens::Stop(textContainer.Get());
        textContainer->SetAlpha(0);
        Switch(textContainer.Get(), false);
    }
    if (textRank)
        engine::Tweens::KillTarget(textRank.Get());
    if (promotedContainer) {
        UiTweens::Stop(promotedContainer.Get());
        promotedContainer->SetAlpha(0);
        Switch(promotedContainer.Get(), false);
    }
    if (promotedLeagueBadge)
        engine::RectTransform::Of(promotedLeagueBadge->Owner())->SetLocalScale({ 1, 1, 1 });
    if (promotedParticleRays)
        promotedParticleRays->Owner()->SetActive(false);
}

// The badge is written before the manager is tested, so a missing manager passes null to the badge
// and leaves the rank text alone.
void TableLeagueButton::UpdateValues(ProgressChangeDirection direction)
{
    const auto* leagues = LeagueManager::Instance();
    if (leagueBadge)
        leagueBadge->SetLeagueDivision(CurrentDivision(leagues));
    if (!leagues)
        return;
    // A real change of rank hands the text over to the coroutine; None means the value is written
    // without any animation.
    if (direction != ProgressChangeDirection::None) {
        engine::FireAndForget(ChangeRankTo(leagues->Rank, leagues->PrevRank, direction), "TableLeagueButton.ChangeRankTo");
        return;
    }
    Switch(textContainer.Get(), false);
    if (textRank)
        textRank->SetText(leagues->NotAttempted ? JoinText : std::to_string(leagues->Rank));
}

void TableLeagueButton::OnClick()
{
    auto* views = ViewManager::Instance();
    const auto* leagues = LeagueManager::Instance();
    if (!views || !leagues)
        return;
    if (leagues->NotAttempted)
        views->Alert(JoinTitle, JoinMessage, "OK");
    else
        views->Show(ViewKey::LeagueLeaderboard);
}

engine::Task<> TableLeagueButton::ChangeRankTo(int32_t rank, int32_t previousRank, ProgressChangeDirection direction)
{
    // Leaves the container at alpha 0 and stops an earlier count on the same text, so the fade
    // below starts from nothing and one count runs at a time.
    ResetAnimation();
    if (!textContainer || !textRank)
        co_return;
    // The button may be destroyed during a wait, and a bare this would not reveal it; the handles
    // do.
    engine::Handle<TableLeagueButton> self(this);
    engine::Handle<engine::Text> text = textRank.Get();
    engine::RectTransform::Of(text->Owner())->SetLocalScale({ 1, 1, 1 });
    Helpers::SetActive(greenArrow.Get(), direction == ProgressChangeDirection::Upgrade);
    Helpers::SetActive(redArrow.Get(), direction == ProgressChangeDirection::Downgrade);
    Switch(textContainer.Get(), true);
    co_await UiTweens::Fade(textContainer.Get(), 1, 0.5f);
    if (!self || !text)
        co_return;
    // Counts through the ranks in one second, for example from 12 down to 9. The callback captures
    // the text handle and not the button, and the target is what lets ResetAnimation find and stop
    // the count.
    auto count = engine::Tweens::Counter(previousRank, rank, 1, [text](int64_t shown) {
        if (text)
            text->SetText(Helpers::ToCurrency(shown));
    }).SetTarget(text.Get());
    co_await count;
    if (!self || !textContainer)
        co_return;
    // The final rank stays readable for a second before the fade. The whole run takes 0.5 + 1 + 1
    // + 0.5 = 3 seconds.
    co_await UiTweens::Fade(textContainer.Get(), 0, 0.5f).SetDelay(1);
    if (self && textContainer)
        Switch(textContainer.Get(), false);
}

// The division is taken by value because the event's reference may be gone by the time the
// coroutine resumes and shows it on the second badge.
engine::Task<> TableLeagueButton::OnInstantPromoted(LeagueDivisionData division)
{
    if (!promotedContainer || !promotedLeagueBadge)
        co_return;
    engine::Handle<TableLeagueButton> self(this);
    Switch(promotedContainer.Get(), true);
    promotedLeagueBadge->SetLeagueDivision(&division);
    UiTweens::Stop(promotedContainer.Get());
    promotedContainer->SetAlpha(0);
    // A pop that is still running is stopped and the size set back to 1, so that a second
    // promotion grows from the normal size.
    auto* badge = engine::RectTransform::Of(promotedLeagueBadge->Owner());
    UiTweens::Stop(badge);
    badge->SetLocalScale({ 1, 1, 1 });
    engine::RectTransform* rays = nullptr;
    if (promotedParticleRays) {
        promotedParticleRays->Owner()->SetActive(true);
        promotedParticleRays->Play();
        rays = engine::RectTransform::Of(promotedParticleRays->Owner());
        rays->SetLocalScale({ 1, 1, 1 });
    }
    co_await UiTweens::Fade(promotedContainer.Get(), 1, 0.25f);
    if (!self)
        co_return;
    // The button's own badge changes once the promotion container has fully faded in.
    if (leagueBadge)
        leagueBadge->SetLeagueDivision(&division);
    // A quick swell to 1.25 and a slower return to 1. With rays the sequence lasts 0.25 + 0.15 + 1
    // + 2 + 0.25 = 3.65 seconds; without them it lasts 1.65.
    co_await UiTweens::Scale(badge, 1.25f, 0.15f);
    if (!self)
        co_return;
    co_await UiTweens::Scale(badge, 1.f, 1).SetEase(engine::Ease::InBack);
    if (!self)
        co_return;
    // rays is a plain pointer taken before the waits, so the emitter's handle is tested as well to
    // learn whether its object still exists.
    if (rays && promotedParticleRays) {
        co_await UiTweens::Scale(rays, 0.f, 1).SetDelay(1);
        if (!self)
            co_return;
        if (promotedParticleRays)
            promotedParticleRays->Owner()->SetActive(false);
    }
    if (!promotedContainer)
        co_return;
    co_await UiTweens::Fade(promotedContainer.Get(), 0, 0.25f);
    if (self && promotedContainer)
        Switch(promotedContainer.Get(), false);
}

void TableLeagueButtonAdjuster::Awake() { _rectTransform = engine::RectTransform::Of(Owner()); }

void TableLeagueButtonAdjuster::Start()
{
    if (!_rectTransform)
        return;
    const engine::Vector2 at = _rectTransform->AnchoredPosition();
    // With minLeft at 20, a safe area starting at 44 gives x = 44 and one starting at 0 gives x =
    // 20; y is kept.
    _rectTransform->SetAnchoredPosition({ std::max(engine::Screen::SafeArea().x, minLeft), at.y });
}

}
