#pragma once

#include "engine/Math.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// A picture kept for the renderer's own rasteriser in premultiplied 0xAARRGGBB pixels,
// the drawing surface's layout. Besides the picture itself it keeps halved copies (for
// pictures drawn much smaller than they are) and copies resampled to the pixel sizes it
// was recently drawn at, so that a card is copied or turned from pixels of its drawn
// size instead of being filtered anew every frame.
class RasterImage final {
public:
    struct Level {
        int width { 0 };
        int height { 0 };
        std::vector<uint32_t> pixels;
        // Per row, the half-open run of columns that are all fully opaque (empty where none).
        std::vector<std::pair<int, int>> opaqueRuns;
        uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
        void FindOpaqueRuns();
    };

    // `rgba` holds width x height pixels of four bytes (red, green, blue, alpha), top row first.
    RasterImage(int width, int height, const uint8_t* rgba);

    const Level& Full() const { return _levels.front(); }
    // A rectangle of the picture (fractions, v from the bottom) whose pixels are all fully
    // opaque, for drawing what lies under it only where it shows; empty when there is none.
    const Rect& OpaqueCore() const { return _opaqueCore; }
    // The smallest halved copy with at least one texel per drawn pixel, for a draw that
    // shows `texelsPerPixel` of the full picture's texels per pixel.
    const Level& LevelFor(float texelsPerPixel) const;
    // The part `uv` of the picture (fractions, v from the bottom) at width x height
    // pixels; null when that is too large to keep.
    const Level* ResampledTo(const Rect& uv, int width, int height, uint64_t frame) const;
    // Forgets resampled copies not drawn since `frame`.
    void ForgetUnusedSince(uint64_t frame) const;

private:
    struct Resampled {
        Level level;
        uint64_t lastUse;
    };
    void FindOpaqueCore();

    std::vector<Level> _levels;
    Rect _opaqueCore;
    mutable std::map<std::tuple<float, float, float, float, int, int>, Resampled> _resampled;
};

// Where the rasteriser draws: a 0xAARRGGBB surface and the rectangle drawing stays inside.
// `view` is the drawing's own clip before a partial redraw narrowed it to `clip`: how a
// picture is drawn is chosen from the view alone, so a redrawn part matches a whole frame.
struct RasterTarget {
    uint32_t* pixels;
    int pitch;   // pixels per row
    int clipX0, clipY0, clipX1, clipY1;   // half-open, in pixels
    int viewX0, viewY0, viewX1, viewY1;
};

// One picture drawn onto a parallelogram of the surface (y downwards): `origin` is where
// the picture's lower-left corner lands, `across` and `up` run to its lower-right and
// upper-left corners. `uv` is the part of the picture shown (fractions, v from the
// bottom); `tint` (straight 0..255 channels: r, g, b, a) multiplies the picture.
// `whole` marks a draw of the entire picture, whose outline is smoothed by coverage when
// it turns; the pieces of a nine-sliced picture are not whole and keep hard edges so
// that they meet without seams.
struct RasterQuad {
    Vector2 origin;
    Vector2 across;
    Vector2 up;
    Rect uv { 0, 0, 1, 1 };
    std::array<uint8_t, 4> tint { 255, 255, 255, 255 };
    bool whole { false };
};

void DrawRasterQuad(const RasterTarget& target, const RasterImage& image, const RasterQuad& quad, uint64_t frame);

}
