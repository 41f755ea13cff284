#include "table/cards/CardManager.h"

#include "engine/Resources.h"
#include "engine/art/Art.h"

namespace qb {

void CardManager::LoadOnce()
{
    if (_loaded)
        return;
    _loaded = true;
    for (int id = 0; id < FaceCount; ++id)
        _sprites[id] = engine::Resources::LoadSprite(engine::Art::CardPath(id));
    _flippedSprite = engine::Resources::LoadSprite(engine::Art::CardBackPath);
}

std::shared_ptr<const engine::Sprite> CardManager::GetSpriteWithId(int id)
{
    LoadOnce();
    return _sprites[id < 0 ? 0 : id % FaceCount];
}

std::shared_ptr<const engine::Sprite> CardManager::GetFlippedSprite()
{
    LoadOnce();
    return _flippedSprite;
}

}
