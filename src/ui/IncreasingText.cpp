/*
 * Drives a text label through a tween that moves _currentValue to _targetValue and rewrites the
 * label at each step. Count builds the tween, Write puts the formatted value between prefix and
 * suffix, and the public methods differ in which fields they set first and whether the tween is
 * kept in _virtual.
 */
#include "ui/IncreasingText.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qb {

void IncreasingText::Awake() { _text = GetComponent<engine::Text>(); }

void IncreasingText::OnEnable()
{
    if (_animateOnEnable)
        StartTween();
}

std::string IncreasingText::Format(float value) const
{
    int decimals = 0;
    // "N2" gives 2 decimals, "N" alone gives 0, and "N9" is held to 6, which keeps the fraction
    // within its buffer.
    if (TextFormat.size() > 1 && (TextFormat[0] == 'N' || TextFormat[0] == 'n'))
        decimals = std::clamp(std::atoi(TextFormat.c_str() + 1), 0, 6);
    const double scale = std::pow(10.0, decimals);
    // Halves round away from zero, as the number format does.
    const double rounded = std::round(double(value) * scale) / scale;
    const auto whole = static_cast<int64_t>(std::trunc(rounded));
    std::string text = Helpers::ToCurrency(whole);
    // A whole part of 0 has lost the sign: -0.25 as N2 would otherwise read "0.25".
    if (rounded < 0 && whole == 0)
        text = "-" + text;
    if (decimals > 0) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, "%.*f", decimals, std::abs(rounded - double(whole)));
        // Skips the leading 0: 1234.5 as N2 prints its fraction as "0.50" and appends ".50".
        text += std::string(fraction + 1);
    }
    return text;
}

void IncreasingText::Write()
{
    if (_text)
        _text->SetText(_prefix + Format(_currentValue) + _suffix);
}

engine::Tween IncreasingText::Count()
{
    return engine::Tweens::Float(_currentValue, _targetValue, _duration,
        [this](float value) {
            _currentValue = value;
            Write();
        })
        .SetDelay(_delay)
        .SetEase(engine::Ease::OutSine)
        .SetLink(this)
        .OnComplete([this] {
            // Ends on the exact target, whatever the last eased step gave.
            _currentValue = _targetValue;
            Write();
        });
}

void IncreasingText::StartTween()
{
    _virtual.Kill();
    _virtual = Count();
}

engine::Task<> IncreasingText::UpdateValuesAsync(float targetValue, float currentValue, float duration)
{
    _targetValue = targetValue;
    _currentValue = currentValue;
    _duration = duration;
    _virtual.Kill();
    engine::Tween count = Count();
    co_await count;
}

void IncreasingText::UpdateTargetValue(float value)
{
    _targetValue = value;
    StartTween();
}

void IncreasingText::Set(float value)
{
    _currentValue = value;
    _targetValue = value;
    Write();
}

}
