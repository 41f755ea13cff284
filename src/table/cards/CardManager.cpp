/*
 * Loads card art on first request and hands out the same shared sprite afterwards.
 */
#include "table/cards/CardManager.h"

#include "engine/Resources.h"
#include "engine/art/Art.h"

namespace qb {

std::shared_ptr<const engine::Sprite> CardManager::GetSpriteWithId(int id)
{
    // Id 60 gives face 6; negatives are caught first because % could return a negative index.
    const int face = id < 0 ? 0 : id % FaceCount;
    if (!_asked[face]) {
        _asked[face] = true;
        _sprites[face] = engine::Resources::LoadSprite(engine::Art::CardPath(face));
    }
    return _sprites[face];
}

std::shared_ptr<const engine::Sprite> CardManager::GetFlippedSprite()
{
    if (!_asked[FaceCount]) {
        _asked[FaceCount] = true;
        _flippedSprite = engine::Resources::LoadSprite(engine::Art::CardBackPath);
    }
    return _flippedSprite;
}

}
