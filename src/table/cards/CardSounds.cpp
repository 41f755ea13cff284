/*
 * Passes a sound key to SoundManager if one exists.
 */
#include "table/cards/CardSounds.h"

#include "foundation/SoundManager.h"

namespace qb {

void CardSounds::Play(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key, 1);
}

}
