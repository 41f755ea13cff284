#include "table/cards/ShiningCard.h"

#include "engine/PropertyTween.h"
#include "engine/SpriteRenderer.h"

namespace qb {

namespace {

engine::Tween ShineTo(engine::SpriteRenderer* sprite, float end, float duration)
{
    return engine::TweenProperty(sprite, end, duration,
        [](engine::SpriteRenderer& s) { return s.GetMaterial().GetFloat(ShiningCard::ShineLocation); },
        [](engine::SpriteRenderer& s, float value) { s.GetMaterial().SetFloat(ShiningCard::ShineLocation, value); });
}

}

engine::Task<engine::Tween> ShiningCard::Shine()
{
    if (!_shiningSprite)
        co_return engine::Tween {};
    co_await ShineTo(_shiningSprite, 0, 0);
    co_return ShineTo(_shiningSprite, 1, DurationShine).SetEase(engine::Ease::Linear);
}

}
