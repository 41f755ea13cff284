/*
 * Builds tweens for transforms and sprites by giving the shared property tween a target, an end
 * value, a duration and a pair of functions that read and write one property. Because the
 * functions receive the object as an argument, they capture no pointer to it.
 */
#include "table/cards/WorldTweens.h"

#include "engine/PropertyTween.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace qb {

using engine::SpriteRenderer;
using engine::Transform;
using engine::Vector3;

engine::Tween WorldTweens::Scale(Transform* transform, Vector3 scale, float duration)
{
    return engine::TweenProperty(transform, scale, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

// Writes the world position, so the end point stays fixed on the table even if the parent moves
// meanwhile; MoveLocal follows the parent instead.
engine::Tween WorldTweens::Move(Transform* transform, Vector3 worldPosition, float duration)
{
    return engine::TweenProperty(transform, worldPosition, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

engine::Tween WorldTweens::MoveLocal(Transform* transform, Vector3 localPosition, float duration)
{
    return engine::TweenProperty(transform, localPosition, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

engine::Tween WorldTweens::Fade(SpriteRenderer* sprite, float alpha, float duration)
{
    return engine::TweenProperty(sprite, alpha, duration, [](SpriteRenderer& s) { return s.Alpha(); },
        [](SpriteRenderer& s, float a) { s.SetAlpha(a); });
}

// The colour includes its alpha, so a tint also sets the sprite's opacity.
engine::Tween WorldTweens::Tint(SpriteRenderer* sprite, engine::Color colour, float duration)
{
    return engine::TweenProperty(sprite, colour, duration, [](SpriteRenderer& s) { return s.GetColor(); },
        [](SpriteRenderer& s, engine::Color c) { s.SetColor(c); });
}

// The parameter name is captured as a bare pointer and used for as long as the tween runs. Pass a
// string literal or other text that outlives the tween.
engine::Tween WorldTweens::MaterialFloat(SpriteRenderer* sprite, const char* parameter, float end, float duration)
{
    return engine::TweenProperty(sprite, end, duration,
        [parameter](SpriteRenderer& s) { return s.GetMaterial().GetFloat(parameter); },
        [parameter](SpriteRenderer& s, float value) { s.GetMaterial().SetFloat(parameter, value); });
}

}
