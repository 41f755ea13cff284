#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// One thing to draw, in drawing order, in screen pixels with y growing upwards.
// The world and the canvases produce these; a renderer only rasterises them, so what is
// drawn can be checked headless, and a frame whose list equals the last one's needs no drawing.
struct UiDrawCommand {
    enum class Kind { Image, Text };
    Kind kind { Kind::Image };
    std::string objectName;
    Rect rect;
    Rect clip;      // drawing stops at this rectangle (scroll view viewports)
    Color color { 1, 1, 1, 1 };   // alpha already multiplied by the enclosing canvas groups
    // Where set, the picture is drawn onto these screen corners (lower-left, upper-left,
    // upper-right, lower-right) instead of onto `rect`, which then holds their bounds:
    // rotated, scaled and mirrored drawing.
    bool quad { false };
    std::array<Vector2, 4> corners {};

    // Images: the sprite's file (empty for a flat rectangle of `color`) and how much is filled.
    std::string spriteFile;
    // A sprite whose pixels were made at run time; drawn instead of the file when set.
    std::shared_ptr<const Sprite> sprite;
    // The part of the picture shown, in fractions of it; a range past 0..1 repeats it.
    Rect uv { 0, 0, 1, 1 };
    // Nine-slicing: the picture's edges (left, bottom, right, top, in its pixels) keep
    // their size, times `sliceScale` screen pixels per picture pixel; the middle stretches.
    bool sliced { false };
    std::array<float, 4> slice {};
    float sliceScale { 1 };
    // A soft round dot of the colour instead of a rectangle (particles).
    bool round { false };
    // Material effects: a halo of `glow` strength (0..1) in `glowColor` around the
    // picture, and a light band across it at `shineLocation` (0..1; none outside) turned
    // by `shineRotate` degrees.
    float glow { 0 };
    Color glowColor { 1, 1, 1, 1 };
    float shineLocation { -1 };
    float shineRotate { 0 };
    float fillAmount { 1 };
    FillMethod fillMethod { FillMethod::Horizontal };
    int fillOrigin { 0 };
    // Where set, the image is drawn everywhere but inside the ellipse that fits this
    // rectangle (a reveal that opens a hole in an overlay).
    Rect hole;

    // Texts.
    std::string text;
    float fontSize { 14 };
    TextAnchor alignment { TextAnchor::UpperLeft };
    bool wrap { true };
    // Turn about the rectangle's centre, degrees counter-clockwise.
    float angle { 0 };

    bool operator==(const UiDrawCommand&) const = default;
};

struct UiDrawList {
    int width { 0 };
    int height { 0 };
    std::vector<UiDrawCommand> commands;
    // What shows where nothing is drawn: the main camera's background.
    Color background { 0, 0, 0, 1 };

    bool operator==(const UiDrawList&) const = default;
};

}
