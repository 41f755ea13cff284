/*
 * Play drives the sound, the object and the emitter, while the enable and disable hooks attach and
 * detach the emitter's Finished callback that raises OnAnimationComplete.
 */
#include "ui/ConfettiFX.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ParticleEmitter.h"
#include "foundation/SoundManager.h"

namespace qb {

void ConfettiFX::WhenAwake() { _particleSystem = GetComponent<engine::ParticleEmitter>(); }

void ConfettiFX::WhenAddedToScene()
{
    if (autoStart && !_inPlay)
        Play();
}

void ConfettiFX::WhenEnabled()
{
    if (!_particleSystem)
        return;
    engine::Handle<ConfettiFX> self(this);
    // The callback holds a handle, not a bare pointer, so a report arriving after this component
    // is gone does nothing.
    _particleSystem->Finished = [self] {
        if (auto* confetti = self.Get())
            confetti->OnAnimationComplete.Raise();
    };
}

void ConfettiFX::WhenDisabled()
{
    if (_particleSystem)
        _particleSystem->Finished = nullptr;
}

void ConfettiFX::Play()
{
    // Must be set before SetActive, whose scene hook checks it when autoStart is on.
    _inPlay = true;
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Confetti, 1);
    Owner()->SetActive(true);
    if (_particleSystem)
        _particleSystem->Play();
    _inPlay = false;
}

}
