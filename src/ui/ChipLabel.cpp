/*
 * Writes amounts into text labels through the Helpers formatters and runs a two-part entrance for
 * one of them. The labels skip a text that is not set.
 */
#include "ui/ChipLabel.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/TimerExtensions.h"
#include "ui/UiTweens.h"

namespace qb {

namespace {

constexpr float EntranceSeconds = 1;

}

void ChipLabel::UpdateChips(int64_t amount)
{
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(amount));
}

void ChipLabel::UpdateChipsWithK(int64_t amount)
{
    if (textChips)
        textChips->SetText(Helpers::ToCurrencyWithK(amount));
}

void ChipLabelContainer::Awake() { _rectTransform = engine::RectTransform::Of(Owner()); }

void ChipLabelContainer::UpdateChips(int64_t amount) { UpdateText(Helpers::ToCurrency(amount)); }

void ChipLabelContainer::UpdateText(const std::string& text)
{
    if (textChips)
        textChips->SetText(text);
    // Has to follow the text change, as the row's size depends on the new text.
    TransformExtensions::RebuildLayout(_rectTransform);
}

void CurrencyLabel::Start()
{
    // Read once at the start: a later change of rewardCurrency does not swap the icon.
    Helpers::SetActive(iconChip, rewardCurrency == CurrencyType::Chip);
    Helpers::SetActive(iconGem, rewardCurrency == CurrencyType::Gem);
    Helpers::SetActive(iconKey, rewardCurrency == CurrencyType::Key);
}

void CurrencyLabel::SetValue(int64_t amount)
{
    if (textValue)
        textValue->SetText(Helpers::ToCurrency(amount));
}

void AnimatedChipLabel::Start()
{
    Helpers::SetActive(_textChips, false);
    if (!_imageChips) {
        ShowText();
        return;
    }
    _imageChips->SetLocalScale(_initialScale);
    // The text waits for the chip: scaling from 4 to 1 takes 1 s for each, 2 s in all. Keeping the
    // tween lets OnDestroy kill it, so the callback does not reach a destroyed label.
    _entrance = UiTweens::Scale(_imageChips, 1, EntranceSeconds).OnComplete([this] { ShowText(); });
}

void AnimatedChipLabel::ShowText()
{
    if (!_textChips)
        return;
    Helpers::SetActive(_textChips, true);
    auto* rect = engine::RectTransform::Of(_textChips->Owner());
    rect->SetLocalScale(_initialScale);
    // Replaces the finished chip tween, so _entrance holds the one still running.
    _entrance = UiTweens::Scale(rect, 1, EntranceSeconds);
}

}
