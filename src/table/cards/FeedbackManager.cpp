#include "table/cards/FeedbackManager.h"

#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/VirtualCamera.h"

namespace qb {

void FeedbackManager::Play(const ShakeFeedback& feedback)
{
    auto* live = engine::VirtualCamera::Live();
    if (!live)
        return;
    // A shake still running ends first, so the view settles where it stood.
    _shake.Kill(true);
    auto* transform = engine::Transform::Of(live->Owner());
    _shake = engine::Tweens::Shake(engine::TransformProperties::LocalPosition(transform), feedback.strength, feedback.duration,
        feedback.vibrato);
}

}
