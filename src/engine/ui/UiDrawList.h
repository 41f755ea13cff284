#pragma once

#include "engine/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// One thing to draw, in drawing order, in screen pixels with y growing upwards.
// The canvas produces these; a renderer only rasterises them, so what is drawn can be
// checked headless.
struct UiDrawCommand {
    enum class Kind { Image, Text };
    Kind kind { Kind::Image };
    std::string objectName;
    Rect rect;
    Rect clip;      // drawing stops at this rectangle (scroll view viewports)
    Color color { 1, 1, 1, 1 };   // alpha already multiplied by the enclosing canvas groups

    // Images: the sprite's file (empty for a flat rectangle of `color`) and how much is filled.
    std::string spriteFile;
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
};

struct UiDrawList {
    int width { 0 };
    int height { 0 };
    std::vector<UiDrawCommand> commands;
};

}
