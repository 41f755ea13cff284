#pragma once

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
}

namespace qb {

// The hammer over a full piggy bank: it swings down onto the piggy with a bounce, lingers,
// fades and comes back after a pause, for as long as it is shown.
class PiggyHammerAnimation final : public IStartable {
public:
    // A quarter turn about the view axis: the hammer raised.
    static constexpr engine::Vector3 StartingRotation { 0, 0, 90 };
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float SwingSeconds = 1;
    static constexpr float LingerSeconds = 0.5f;

    float _restartDelay { 30 };

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override;

private:
    void StopTweens();

    engine::CanvasGroup* _group { nullptr };
    engine::Sequence _sequence {};
};

}
