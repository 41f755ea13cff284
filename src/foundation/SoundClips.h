#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/SoundKey.h"

#include <string>

namespace qb {

class SoundManager;

// The client's sound effects, synthesised at start-up and registered as audio clips
// under "Sounds/" followed by the key's name.
class SoundClips final {
public:
    static std::string Path(SoundKey key);
    // Registers every key's clip; later calls do nothing while the clips are there.
    static void RegisterAll();
    // Fills every slot of the manager with its registered clip.
    static void FillSlots(SoundManager& manager);

    // The lobby's background music: a quiet eight-second loop of four chords, made and
    // registered under "Sounds/LobbyMusic" the first time it is asked for.
    static constexpr const char* LobbyMusicPath = "Sounds/LobbyMusic";
    static engine::AudioClipPtr LobbyMusic();
};

}
