#pragma once

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class SpriteRenderer;
class Transform;
}

namespace qb {

// Tweens of the world properties the table animates. Each tween's target is the object
// it changes, so Tweens::KillTarget(target) stops it; a target destroyed while its tween
// runs is simply no longer written.
class WorldTweens final {
public:
    static engine::Tween Scale(engine::Transform* transform, engine::Vector3 scale, float duration);
    static engine::Tween Move(engine::Transform* transform, engine::Vector3 worldPosition, float duration);
    static engine::Tween MoveLocal(engine::Transform* transform, engine::Vector3 localPosition, float duration);
    static engine::Tween Fade(engine::SpriteRenderer* sprite, float alpha, float duration);
    static engine::Tween Tint(engine::SpriteRenderer* sprite, engine::Color colour, float duration);
    // A float parameter of the sprite's material ("_ShineLocation", "_ShineGlow").
    static engine::Tween MaterialFloat(engine::SpriteRenderer* sprite, const char* parameter, float end, float duration);
};

}
