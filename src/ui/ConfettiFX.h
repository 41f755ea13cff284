#pragma once

#include "engine/Event.h"
#include "ui/IStartable.h"

namespace engine {
class ParticleEmitter;
}

namespace qb {

// A confetti burst with its sound, from the particle emitter on the same object.
class ConfettiFX final : public IStartable {
public:
    bool autoStart { false };
    // Each time the emitter reports its last particle, while the effect is enabled.
    engine::Event<> OnAnimationComplete;

    // Sound, then the object switched on, then the burst.
    void Play();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    engine::ParticleEmitter* _particleSystem { nullptr };
    // Switching the object on inside Play adds it to the scene; that must not play twice.
    bool _inPlay { false };
};

}
