/*
 * Sweeps a material value of the sprite from 0 to 1 at an even speed; without a sprite the caller
 * gets an empty tween.
 */
#include "table/cards/ShiningCard.h"

#include "table/cards/WorldTweens.h"
#include "engine/SpriteRenderer.h"

namespace qb {

namespace {

engine::Tween ShineTo(engine::SpriteRenderer* sprite, float end, float duration)
{
    return WorldTweens::MaterialFloat(sprite, ShiningCard::ShineLocation, end, duration);
}

}

engine::Task<engine::Tween> ShiningCard::Shine()
{
    if (!_shiningSprite)
        co_return engine::Tween {};
    // Awaited, so the reset is over before the sweep is created.
    co_await ShineTo(_shiningSprite, 0, 0);
    co_return ShineTo(_shiningSprite, 1, DurationShine).SetEase(engine::Ease::Linear);
}

}
