#pragma once

#include "engine/Math.h"
#include "engine/Tween.h"
#include "foundation/GenericReward.h"
#include "ui/IStartable.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class RectTransform;
class Text;
}

namespace qb {

// A chip amount, written in full ("12,500") or short ("12.5K").
class ChipLabel final : public engine::Component {
public:
    engine::Text* textChips { nullptr };

    void UpdateChips(int64_t amount);
    void UpdateChipsWithK(int64_t amount);
};

// A chip amount in a row that sizes itself to the text, laid out again at once.
class ChipLabelContainer final : public engine::Component {
public:
    engine::Text* textChips { nullptr };

    void UpdateChips(int64_t amount);
    void UpdateText(const std::string& text);

protected:
    void Awake() override;

private:
    engine::RectTransform* _rectTransform { nullptr };
};

// An amount with the icon of its currency; the icon is chosen when the label starts.
class CurrencyLabel final : public engine::Component {
public:
    engine::Image* iconChip { nullptr };
    engine::Image* iconGem { nullptr };
    engine::Image* iconKey { nullptr };
    engine::Text* textValue { nullptr };
    CurrencyType rewardCurrency { CurrencyType::Chip };

    void SetValue(int64_t amount);

protected:
    void Start() override;
};

// The entrance of a chip amount: the chip shrinks into place, then the amount does.
class AnimatedChipLabel final : public engine::Component {
public:
    engine::RectTransform* _imageChips { nullptr };
    engine::Text* _textChips { nullptr };
    engine::Vector3 _initialScale { 4, 4, 4 };

protected:
    void Start() override;
    void OnDestroy() override { _entrance.Kill(); }

private:
    void ShowText();

    engine::Tween _entrance;
};

}
