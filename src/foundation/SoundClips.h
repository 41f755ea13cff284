#pragma once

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
};

}
