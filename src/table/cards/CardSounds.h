#pragma once

#include "foundation/SoundKey.h"

namespace qb {

// The table's card sounds, at full volume; nothing plays where no sound manager runs.
struct CardSounds final {
    static void Play(SoundKey key);
};

}
