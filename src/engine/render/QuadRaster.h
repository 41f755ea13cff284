#pragma once

#include "engine/Math.h"
#include "engine/ui/Rect.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// A picture kept for the renderer's own rasteriser in premultiplied 0xAARRGGBB pixels,
// the drawing surface's layout. Besides the picture itself it keeps halved copies (for
// pictures drawn much smaller than they are) and copies resampled to the pixel sizes it
// was recently drawn at, so that a card is copied or turned from pixels of its drawn
// size instead of being filtered anew every frame. The premultiplied picture and its
// halves are made from the straight pixels when first needed and forgotten while only
// the resampled copies are drawn, so a large picture is not kept three times.
class RasterImage final {
public:
    struct Level {
        int width { 0 };
        int height { 0 };
        std::vector<uint32_t> pixels;
        // Per row, the half-open run of columns that are all fully opaque (empty where none).
        std::vector<std::pair<int, int>> opaqueRuns;
        // Per row, the half-open run from its first to its last pixel that is not fully clear.
        std::vector<std::pair<int, int>> inkRuns;
        uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
        // Finds both kinds of runs.
        void FindOpaqueRuns();
        size_t Bytes() const { return pixels.size() * sizeof(uint32_t); }
    };

    // `rgba` holds width x height pixels of four bytes (red, green, blue, alpha), top row
    // first; it is shared, not copied.
    RasterImage(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba);
    // Copies the pixels.
    RasterImage(int width, int height, const uint8_t* rgba);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // The straight pixels it was made from.
    const std::vector<uint8_t>& Source() const { return *_source; }
    const Level& Full() const { return LevelAt(0); }
    // A rectangle of the picture (fractions, v from the bottom) whose pixels are all fully
    // opaque, for drawing what lies under it only where it shows; empty when there is none.
    const Rect& OpaqueCore() const { return _opaqueCore; }
    // The smallest halved copy with at least one texel per drawn pixel, for a draw that
    // shows `texelsPerPixel` of the full picture's texels per pixel.
    const Level& LevelFor(float texelsPerPixel) const;
    // The part `uv` of the picture (fractions, v from the bottom) at width x height
    // pixels; null when that is too large to keep.
    const Level* ResampledTo(const Rect& uv, int width, int height, uint64_t frame) const;
    // A turned whole picture as drawn onto the surface, made from `sized` (its copy at the
    // drawn size) the second frame it is drawn the same way: what a resting card costs is
    // then a copy of rows. Null the first time (or past the copies kept): draw it directly.
    // Its pixels are exactly what drawing it directly would blend.
    struct TurnedCopy {
        Level level;
        int left { 0 };
        int top { 0 };
    };
    struct TurnedKey {
        std::array<float, 10> geometry;   // uv, across, up, the origin's fractions
        uint32_t tint;
        bool smooth;
        int viewX0, viewX1, originX, originY;
        auto operator<=>(const TurnedKey&) const = default;
    };
    const TurnedCopy* TurnedTo(const TurnedKey& key, uint64_t frame) const;
    // Notes that the picture is drawn this way now; true when it was in an earlier frame
    // too and a copy is worth keeping.
    bool WantsTurnedCopy(const TurnedKey& key, uint64_t frame) const;
    const TurnedCopy* KeepTurned(const TurnedKey& key, TurnedCopy copy, uint64_t frame) const;
    // Forgets resampled and turned copies not drawn since `frame`.
    void ForgetUnusedSince(uint64_t frame) const;
    // Called once a drawn frame: forgets the premultiplied picture and its halves once
    // `idleFrames` frames in a row did not ask for them; they are made again when next
    // needed. Answers the bytes freed.
    size_t ForgetLevelsIfUnused(int idleFrames) const;
    // The bytes of premultiplied pixels kept now.
    size_t KeptBytes() const;

private:
    struct Resampled {
        Level level;
        uint64_t lastUse;
    };
    const Level& LevelAt(size_t index) const;
    void FindOpaqueCore();

    int _width;
    int _height;
    std::shared_ptr<const std::vector<uint8_t>> _source;
    // The full picture, then its halves down to one pixel, made as far as asked; a deque
    // so that a level handed out stays where it is while smaller ones are added.
    mutable std::deque<Level> _levels;
    mutable bool _levelsAsked { false };
    mutable int _levelsIdle { 0 };
    Rect _opaqueCore;
    mutable std::map<std::tuple<float, float, float, float, int, int>, Resampled> _resampled;
    struct Turned {
        std::optional<TurnedCopy> copy;   // none yet: seen once
        uint64_t firstSeen;
        uint64_t lastUse;
    };
    mutable std::map<TurnedKey, Turned> _turned;
    mutable size_t _turnedCopies { 0 };
};

// Runs of surface columns, row by row: what later opaque pictures leave showing of one.
// Rows come in bands that share their runs.
struct RowRuns {
    int top { 0 };
    int rows { 0 };
    int firstBandRow { 0 };   // where the band holding `top` starts
    int bandRows { 1 };
    const uint32_t* offsets { nullptr };   // per band, where its runs start; one more ends the last
    const std::pair<int, int>* runs { nullptr };   // half-open
    // None outside the rows held.
    std::span<const std::pair<int, int>> Row(int y) const
    {
        if (y < top || y >= top + rows)
            return {};
        size_t band = size_t((y - firstBandRow) / bandRows);
        return { runs + offsets[band], runs + offsets[band + 1] };
    }
    // The first row past y whose runs may differ from y's.
    int NextChange(int y) const
    {
        if (y < top)
            return top;
        if (y >= top + rows)
            return std::numeric_limits<int>::max();
        return std::min(top + rows, firstBandRow + ((y - firstBandRow) / bandRows + 1) * bandRows);
    }
};

// Where a picture about to be drawn is sure to leave only its own fully opaque pixels,
// whatever lies under them: one run of surface columns a row, inside the drawing's clip.
struct OpaqueRows {
    int top { 0 };
    int left { 0 };   // the surface column of the picture's first column
    int width { 0 };
    int height { 0 };
    const RasterImage::Level* picture { nullptr };   // whose rows' opaque runs count; null: all of it
    bool flipX { false };
    bool flipY { false };
    int clipX0 { 0 }, clipY0 { 0 }, clipX1 { 0 }, clipY1 { 0 };
    std::pair<int, int> Row(int y) const
    {
        if (y < std::max(top, clipY0) || y >= std::min(top + height, clipY1))
            return { 0, 0 };
        int row = flipY ? height - 1 - (y - top) : y - top;
        auto [from, to] = picture ? picture->opaqueRuns[size_t(row)] : std::pair { 0, width };
        if (flipX)
            std::tie(from, to) = std::pair { width - to, width - from };
        return { std::max(left + from, clipX0), std::min(left + to, clipX1) };
    }
};

// Where the rasteriser draws: a 0xAARRGGBB surface and the rectangle drawing stays inside.
// `view` is the drawing's own clip before a partial redraw narrowed it to `clip`: how a
// picture is drawn is chosen from the view alone, so a redrawn part matches a whole frame.
struct RasterTarget {
    uint32_t* pixels;
    int pitch;   // pixels per row
    int clipX0, clipY0, clipX1, clipY1;   // half-open, in pixels
    int viewX0, viewY0, viewX1, viewY1;
    // Where pixels[0] lies: a target can be a piece of a larger surface.
    int originX { 0 };
    int originY { 0 };
    // Where set, pictures copied upright and fills draw only these runs of their rows: the
    // rest is covered by what is drawn later.
    const RowRuns* shown { nullptr };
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

// A convex polygon (surface points, either winding) under a straight colour (r, g, b, a):
// the pixels whose centres it holds.
void FillRasterPolygon(const RasterTarget& target, const std::vector<Vector2>& corners, const std::array<uint8_t, 4>& rgba);

// Fills `rows` with where drawing a whole, untransparent `quad` onto `target` (its view)
// in this frame will leave only the picture's opaque pixels; false when that is not
// known before drawing (a turned picture not yet kept as a copy, one filtered directly).
bool OpaqueRowsOf(const RasterTarget& target, const RasterImage& image, const RasterQuad& quad, uint64_t frame, OpaqueRows& rows);

// The surface pixels from (x0, y0) up to (x1, y1), cut to the clip, under a straight
// colour (r, g, b, a) blended as SDL's software renderer blends a filled rectangle.
void FillRasterRect(const RasterTarget& target, int x0, int y0, int x1, int y1, const std::array<uint8_t, 4>& rgba);

}
