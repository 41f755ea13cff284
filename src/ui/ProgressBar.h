#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
}

namespace qb {

// A bar whose mask image fills by current between startValue and maximum, with a text
// of the values or of the percentage.
class ProgressBar final : public engine::Component {
public:
    static constexpr float FillSeconds = 1;

    int64_t startValue { 0 };
    engine::Image* mask { nullptr };
    engine::Text* textProgress { nullptr };
    bool showText { true };
    bool showOnlyCurrentValue { false };
    bool showAsPercentage { false };

    void SetValues(int64_t current, int64_t maximum, bool animated);
    void SetValues(int current, int maximum, bool animated)
    {
        SetValues(static_cast<int64_t>(current), static_cast<int64_t>(maximum), animated);
    }
    void ResetFill();

    int64_t Current() const { return _current; }
    int64_t Maximum() const { return _maximum; }

protected:
    void Start() override;

private:
    void UpdateCurrentFill(bool animated);

    int64_t _maximum { 0 };
    int64_t _current { 0 };
};

}
