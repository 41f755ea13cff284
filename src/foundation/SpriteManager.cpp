/*
 * Logs the name of every sprite that loads from the folder, one line each.
 */
#include "foundation/SpriteManager.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace qb {

void SpriteManager::Start()
{
    for (const auto& sprite : engine::Resources::LoadAllSprites(Folder))
        engine::Debug::Log("sprite.name: " + sprite->name);
}

}
