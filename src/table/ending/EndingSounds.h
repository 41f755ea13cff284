#pragma once

#include "foundation/SoundKey.h"
#include "foundation/SoundManager.h"

namespace qb {

// The end of a hand plays its sounds at full volume; without a sound manager it is silent.
inline void PlayEndingSound(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key, 1);
}

}
