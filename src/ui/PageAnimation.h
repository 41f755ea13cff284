#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/AnimationStep.h"

#include <vector>

namespace qb {

// Plays a list of configured fade and scale steps as one timeline.
class PageAnimation final : public engine::Component {
public:
    // Scene settings.
    std::vector<AnimationStep> _showSteps;
    std::vector<AnimationStep> _hideSteps;

    // Raised when a scale step of Show has finished.
    engine::Event<const AnimationStep&> OnAnimationStepComplete;

    // Each ends with its timeline; an empty list logs an error and ends at once.
    engine::Task<> Show();
    engine::Task<> Hide();
};

}
