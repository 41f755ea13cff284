#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// How a root canvas maps its units onto screen pixels.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // MatchWidthOrHeight blends between fitting the width (0) and the height (1);
    // Expand keeps the whole reference resolution on screen; Shrink fills the screen with it.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { SceneChanges::AssignCanvas(_scaleMode, mode); }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { SceneChanges::AssignCanvas(_referenceResolution, resolution); }
    ScreenMatchMode MatchMode() const { return _matchMode; }
    void SetMatchMode(ScreenMatchMode mode) { SceneChanges::AssignCanvas(_matchMode, mode); }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { SceneChanges::AssignCanvas(_match, match); }
    // The factor of ConstantPixelSize.
    float ConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float scale) { SceneChanges::AssignCanvas(_constantScale, scale); }

    // Canvas units to pixels for the current screen.
    float ScaleFactor() const;

private:
    ScaleMode _scaleMode { ScaleMode::ConstantPixelSize };
    Vector2 _referenceResolution { 800, 600 };
    ScreenMatchMode _matchMode { ScreenMatchMode::MatchWidthOrHeight };
    float _match { 0 };
    float _constantScale { 1 };
};

}
