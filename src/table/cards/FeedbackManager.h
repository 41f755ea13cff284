#pragma once

#include "engine/Math.h"
#include "engine/Tween.h"
#include "foundation/MonoSingleton.h"

namespace qb {

// A screen shake: how far the view is thrown about, how long and how often a second.
struct ShakeFeedback {
    engine::Vector3 strength;
    float duration { 0 };
    int vibrato { 10 };
};

// The table's screen shakes, played on the camera set-up that drives the view: a strong
// one when a gin lands, a small one for the reveal's bonuses.
class FeedbackManager final : public MonoSingleton<FeedbackManager> {
public:
    ShakeFeedback ginShakeFeedback { { 0.6f, 0.6f, 0 }, 0.5f, 20 };
    ShakeFeedback smallShakeFeedback { { 0.2f, 0.2f, 0 }, 0.3f, 15 };

    void GinShake() { Play(ginShakeFeedback); }
    void SmallShake() { Play(smallShakeFeedback); }

private:
    void Play(const ShakeFeedback& feedback);

    engine::Tween _shake;
};

}
