#pragma once

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/Tween.h"

#include <string>

namespace engine {
class Text;
}

namespace qb {

// A number label that counts from one value to another: it reads _prefix, the value in
// TextFormat ("N0": group separators, no decimals; "N2": two decimals) and _suffix.
class IncreasingText final : public engine::Component {
public:
    float _currentValue { 0 };
    float _targetValue { 110 };
    float _duration { 5 };
    float _delay { 0.1f };
    std::string TextFormat { "N0" };
    bool _animateOnEnable { true };
    std::string _prefix;
    std::string _suffix;

    // Counts from the current value to the target after the delay, out-sine; this count
    // is stopped by the next one, by disabling and by destroying the label.
    void StartTween();
    // The same count with these values, left running beside later counts; the task ends
    // with the count.
    engine::Task<> UpdateValuesAsync(float targetValue, float currentValue, float duration);
    void UpdateTargetValue(float value);
    void UpdateDuration(float duration) { _duration = duration; }
    // Shows the value at once, with no count.
    void Set(float value);

    engine::Text* Label() const { return _text; }
    bool IsCounting() const { return _virtual.IsActive(); }
    std::string Format(float value) const;

protected:
    void Awake() override;
    void Start() override { Write(); }
    void OnEnable() override;
    void OnDisable() override { _virtual.Kill(); }
    void OnDestroy() override { _virtual.Kill(); }

private:
    engine::Tween Count();
    void Write();

    engine::Text* _text { nullptr };
    engine::Tween _virtual;
};

}
