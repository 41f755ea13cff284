/*
 * Shows a number at once or counts to it, and keeps a copy of the text last shown. Both paths end
 * in Write, which feeds the text objects that are present.
 */
#include "table/ending/DeadwoodSumLabel.h"

#include "engine/GameObject.h"
#include "engine/WorldText.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"

#include <string>

namespace qb {

void DeadwoodSumLabel::SetCount(int64_t value)
{
    _currentCount = value;
    _targetCount = static_cast<int>(value);
    Write(std::to_string(value));
}

// The old count is killed first, so two counters don't write to the same label in turn. Values on
// the way go through ToCurrency, while SetCount prints plain digits.
engine::Tween DeadwoodSumLabel::SetCountAsync(int value, float duration, const engine::CancellationToken& token)
{
    _targetCount = value;
    _count.Kill();
    const auto from = static_cast<int32_t>(_currentCount);
    _count = engine::Tweens::Counter(from, value, duration, [this](int64_t shown) { Write(Helpers::ToCurrency(shown)); })
                 .SetTarget(this)
                 .SetLink(this)
                 .SetCancellation(token);
    return _count;
}

void DeadwoodSumLabel::SetActive(bool active)
{
    Owner()->SetActive(active);
}

void DeadwoodSumLabel::SetShowTitle(bool show)
{
    showTitle = show;
    Validate();
}

void DeadwoodSumLabel::Validate()
{
    if (imageTitle)
        imageTitle->SetActive(showTitle);
}

// Writes the base value, so a number given through SetCount before the start is still shown.
void DeadwoodSumLabel::Start()
{
    Validate();
    Write(std::to_string(_currentCount));
}

void DeadwoodSumLabel::OnDestroy()
{
    _count.Kill();
}

void DeadwoodSumLabel::Write(const std::string& text)
{
    _shown = text;
    if (textCount)
        textCount->SetText(text);
    if (worldTextCount)
        worldTextCount->SetText(text);
}

}
