/*
 * Turns a current value, a start value and a maximum into a fill amount and a text. SetValues
 * stores the pair and refreshes both, and Start refreshes them once with animation, so values set
 * earlier show up then as well.
 */
#include "ui/ProgressBar.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "ui/UiTweens.h"

#include <cmath>

namespace qb {

void ProgressBar::Start()
{
    UpdateCurrentFill(true);
    Helpers::SetActive(textProgress, showText);
}

void ProgressBar::SetValues(int64_t current, int64_t maximum, bool animated)
{
    _maximum = maximum;
    _current = current;
    UpdateCurrentFill(animated);
}

void ProgressBar::ResetFill()
{
    if (mask)
        mask->SetFillAmount(0);
}

void ProgressBar::UpdateCurrentFill(bool animated)
{
    // An empty range counts as full, which also avoids dividing by zero. With startValue 100,
    // maximum 300 and current 150 the range is 200, the fraction 0.25 and the percentage text 25%.
    const int64_t range = _maximum - startValue;
    const float fraction = range == 0 ? 1.0f : static_cast<float>(_current - startValue) / static_cast<float>(range);
    const float target = startValue == _maximum ? 1.0f : fraction;
    if (mask) {
        if (animated) {
            UiTweens::Stop(mask);
            UiTweens::Fill(mask, target, FillSeconds).SetEase(engine::Ease::OutQuint);
        } else {
            mask->SetFillAmount(target);
        }
    }
    if (!textProgress)
        return;
    if (showAsPercentage)
        textProgress->SetText(range < 1 ? "100%" : std::to_string(std::lrint(fraction * 100)) + "%");
    else if (showOnlyCurrentValue)
        textProgress->SetText(Helpers::ToCurrency(_current));
    else
        textProgress->SetText(Helpers::ToCurrency(_current) + " / " + Helpers::ToCurrency(_maximum));
}

}
