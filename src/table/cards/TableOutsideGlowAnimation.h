#pragma once

#include "engine/Ease.h"
#include "engine/Sequence.h"
#include "ui/IStartable.h"

namespace engine {
class SpriteRenderer;
}

namespace qb {

// The light that runs round the table and swells and fades, there and back, for as
// long as the table is shown.
class TableOutsideGlowAnimation final : public IStartable {
public:
    static constexpr const char* ShineLocation = "_ShineLocation";
    static constexpr const char* ShineGlow = "_ShineGlow";

    float _repeatDelay { 1 };
    float _firstDuration { 3 };
    float _startDelay { 0 };
    int loops { -1 };
    engine::Ease _ease { engine::Ease::OutSine };
    float maxShine { 0.25f };

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override { }
    void WhenEnabled() override;
    void WhenDisabled() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    void SetBoth(float value);
    engine::Tween To(const char* parameter, float end, float duration);

    engine::SpriteRenderer* _material { nullptr };
    engine::Sequence _sequence;
    bool _built { false };
};

}
