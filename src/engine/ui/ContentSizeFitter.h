#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"

namespace engine {

// Sizes its own rectangle to what its content asks for (a scroll view's content under a
// layout group, a label that grows with its text).
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter();
    ~ContentSizeFitter() override;
    ContentSizeFitter(const ContentSizeFitter&) = delete;
    ContentSizeFitter& operator=(const ContentSizeFitter&) = delete;

    FitMode HorizontalFit() const { return _horizontal; }
    FitMode VerticalFit() const { return _vertical; }
    void SetHorizontalFit(FitMode mode) { SceneChanges::AssignCanvas(_horizontal, mode); }
    void SetVerticalFit(FitMode mode) { SceneChanges::AssignCanvas(_vertical, mode); }

private:
    FitMode _horizontal { FitMode::Unconstrained };
    FitMode _vertical { FitMode::Unconstrained };
};

}
