/*
 * Draws the time left in a turn as a bar or as a circle, from two separate feeds. A progress
 * fraction moves the fill and the sparks, while whole seconds decide on extra time, the warning
 * and the clock sound. The feeds meet in _inExtraTime, which SecondsLeft writes and UpdateProgress
 * reads, so colours follow extra time only after SecondsLeft has reported it. Warning and clock
 * react to a change of state, so repeated calls with the same values do not start them again.
 * Disabling a timer in its last seconds stops the clock.
 */
#include "table/screen/AvatarBarTimer.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <cmath>
#include <numbers>

namespace qb {

namespace {

constexpr const char* ExtraTimeWarning = "You must act in order to stay on this table!";
constexpr engine::Color White { 1, 1, 1, 1 };

// Plain linear blend of all four channels. It does not clamp t; Evaluate keeps it within 0 to 1.
engine::Color Mix(engine::Color a, engine::Color b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

// The second colour repeats the first with alpha 0, so the two differ in opacity alone.
void SetParticleColour(engine::ParticleEmitter* particles, engine::Color colour)
{
    if (particles)
        particles->SetColor(colour, { colour.r, colour.g, colour.b, 0 });
}

// The warning given once, as the player's own extra time begins.
void WarnOfExtraTime(bool rigid)
{
    // The flag chooses just the vibration: the bar passes false, the circle true, and both show
    // the same toast. Either manager may be absent, and the other notice is still given.
    if (auto* vibration = VibrationManager::Instance())
        rigid ? vibration->Rigid() : vibration->Warning();
    if (auto* views = ViewManager::Instance())
        views->ToastError(ExtraTimeWarning);
}

void StartClock()
{
    if (auto* sound = SoundManager::Instance())
        sound->PlayLoop(SoundKey::Clock2Seconds, 1);
}

void StopClock()
{
    // A failure is logged and goes no further, so it cannot break off the disabling or the seconds
    // update that called for the stop.
    try {
        if (auto* sound = SoundManager::Instance())
            sound->StopLoop();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

}

engine::Color ProgressGradient::Evaluate(float progress) const
{
    // Two blends meet at the middle colour. Progress 0.75 gives (0.75 - 0.5) * 2 = 0.5, halfway
    // from half to full; 0.25 lies halfway from empty to half. At exactly 0.5 both formulas give
    // half, so the colour does not jump.
    progress = std::clamp(progress, 0.0f, 1.0f);
    return progress < 0.5f ? Mix(empty, half, progress * 2) : Mix(half, full, (progress - 0.5f) * 2);
}

// ---------------------------------------------------------------- bar

void AvatarBarTimer::WhenAwake()
{
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (particles)
        _particleProgress = engine::RectTransform::Of(particles->Owner());
}

// The beat is asked before the comparison, so it is consulted on calls that refill the bar too.
// With the default reach of 280, a drawn fill of 0.25 puts the sparks at x = 70.
void AvatarBarTimer::UpdateProgress(float progress, bool)
{
    if (!fillImage)
        return;
    // Draining, the bar moves on its sparks' redraw beat, so that the two are drawn in one
    // frame; a fuller bar (a new turn) shows at once.
    if (!_drainBeat.Due(particles ? particles->RedrawRate() : 0) && progress < fillImage->FillAmount())
        return;
    fillImage->SetFillAmount(progress);
    SetParticleColour(particles, _inExtraTime ? extraTimeColor : particleGradient.Evaluate(progress));
    // The sparks ride the bar's end as drawn, which moves a whole pixel at a time: between
    // two such moves nothing on screen changes and nothing is redrawn.
    if (_particleProgress)
        _particleProgress->SetAnchoredPosition({ particleMaxPosition * fillImage->DrawnFillAmount(), 0 });
}

void AvatarBarTimer::SecondsLeft(int seconds, bool inExtraTime, bool isSelf)
{
    // Compares with the flag of the previous call, so it has to come before the assignment below;
    // after it, the condition could not be true.
    if (!_inExtraTime && inExtraTime && isSelf)
        WarnOfExtraTime(false);
    _inExtraTime = inExtraTime;
    if (textExtraTime)
        Helpers::SetActive(textExtraTime, inExtraTime);
    if (fillImage)
        fillImage->SetColor(inExtraTime ? extraTimeColor : White);
    // Five seconds counts as the last seconds. In normal time, reaching 5 flips the state but
    // leaves the clock silent; extra time starting at 10 flips it back, and reaching 5 again
    // starts the clock.
    const bool inLastSeconds = static_cast<float>(seconds) <= LastSeconds;
    if (inLastSeconds == _inLastSeconds)
        return;
    _inLastSeconds = inLastSeconds;
    if (inLastSeconds && inExtraTime)
        StartClock();
    else
        StopClock();
}

void AvatarBarTimer::Animate()
{
    if (!_canvasGroup)
        return;
    // An earlier fade is stopped first, or it would go on writing the alpha that is reset here.
    UiTweens::Stop(_canvasGroup);
    _canvasGroup->SetAlpha(0);
    UiTweens::Fade(_canvasGroup, 1, AppearSeconds).SetEase(engine::Ease::OutExpo);
}

void AvatarBarTimer::WhenDisabled()
{
    // StopLoop is given no sound to stop, so a timer outside its last seconds leaves the loop
    // alone. Clearing the flag lets the next countdown count as a change and start the clock
    // again.
    if (!_inLastSeconds)
        return;
    StopClock();
    _inLastSeconds = false;
}

// ---------------------------------------------------------------- circle

void AvatarTimer::WhenAwake()
{
    _image = GetComponent<engine::Image>();
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (particles)
        _particleProgress = engine::RectTransform::Of(particles->Owner());
}

void AvatarTimer::WhenStarted()
{
    if (textTimeLeft)
        Helpers::SetActive(textTimeLeft, false);
}

void AvatarTimer::UpdateProgress(float progress, bool)
{
    if (!_image)
        return;
    _image->SetFillAmount(progress);
    // Extra time outranks the thresholds. The comparisons are strict: exactly 0.25 still gives the
    // warning colour and exactly 0.5 the default one.
    const engine::Color colour = _inExtraTime ? extraTimeColor
        : progress < 0.25f                    ? dangerColor
        : progress < 0.5f                     ? warningColor
                                              : defaultColor;
    _image->SetColor(colour);
    SetParticleColour(particles, colour);
    if (_particleProgress) {
        // The 90 degrees put an empty circle's sparks at (0, 104). A drawn fill of 0.25 gives 90 +
        // 90 = 180 degrees, so (-104, 0), and a full circle comes back to the start.
        const float angle = (_image->DrawnFillAmount() * 360 + 90) * std::numbers::pi_v<float> / 180;
        _particleProgress->SetLocalPosition({ ParticleRadius * std::cos(angle), ParticleRadius * std::sin(angle), 0 });
    }
}

void AvatarTimer::SecondsLeft(int seconds, bool inExtraTime, bool isSelf)
{
    if (!_inExtraTime && inExtraTime && isSelf)
        WarnOfExtraTime(true);
    _inExtraTime = inExtraTime;
    if (textTimeLeft) {
        Helpers::SetActive(textTimeLeft, inExtraTime);
        textTimeLeft->SetText(std::to_string(seconds));
    }
    const bool inLastSeconds = static_cast<float>(seconds) <= AvatarBarTimer::LastSeconds;
    if (inLastSeconds == _inLastSeconds)
        return;
    _inLastSeconds = inLastSeconds;
    // Unlike the bar, the circle starts the clock in its last seconds whether or not extra time is
    // running.
    if (inLastSeconds)
        StartClock();
    else
        StopClock();
}

void AvatarTimer::Animate()
{
    auto* rect = engine::RectTransform::Of(Owner());
    // The scale comes before the canvas group check, so a circle without a group still shrinks
    // from 2 to 1.15. OutBack overshoots the end value a little before settling on it.
    UiTweens::Stop(rect);
    rect->SetLocalScale(StartingScale);
    UiTweens::Scale(rect, EndingScale.x, AvatarBarTimer::AppearSeconds).SetEase(engine::Ease::OutBack);
    if (!_canvasGroup)
        return;
    UiTweens::Stop(_canvasGroup);
    _canvasGroup->SetAlpha(0);
    UiTweens::Fade(_canvasGroup, 1, AvatarBarTimer::AppearSeconds).SetEase(engine::Ease::OutExpo);
}

void AvatarTimer::WhenDisabled()
{
    if (!_inLastSeconds)
        return;
    StopClock();
    _inLastSeconds = false;
}

}
