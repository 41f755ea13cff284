/*
 * Registers the sound and vibration part of the Systems object and swaps the audio back-end. The
 * clips are registered before the manager's slots are filled.
 */
#include "SoundStartup.h"

#include "engine/audio/AudioBackend.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "foundation/SystemsTemplate.h"
#include "foundation/VibrationManager.h"

#ifdef QB_HAVE_MIXER
#include "engine/audio/mixer/MixerAudioBackend.h"
#endif

namespace qb {

void AddSoundToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) {
        SoundClips::RegisterAll();
        SoundClips::FillSlots(*systems.AddComponent<SoundManager>());
        systems.AddComponent<VibrationManager>();
    });
}

void StartSoundOutput(bool wanted)
{
#ifdef QB_HAVE_MIXER
    if (!wanted)
        return;
    // A null mixer skips Install, so a device that cannot be opened leaves the current back-end in
    // place.
    if (auto mixer = engine::MixerAudioBackend::Open())
        engine::Audio::Install(std::move(mixer));
#else
    (void)wanted;
#endif
}

void StopSoundOutput() { engine::Audio::Install(nullptr); }

}
