#include "engine/render/QuadRaster.h"

#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Resampled copies larger than this are not kept; such draws are filtered directly.
constexpr int64_t MaxResampledPixels = 4096 * 4096;

uint32_t Premultiplied(const uint8_t* rgba)
{
    uint32_t a = rgba[3];
    auto scaled = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scaled(rgba[0]) << 16 | scaled(rgba[1]) << 8 | scaled(rgba[2]);
}

// The four channels of a and b mixed, b weighing w of 256.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t rb = (((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

using blend::Over;
using blend::Scale;
using blend::Tint;

uint32_t ClampedAt(const RasterImage::Level& level, int x, int y)
{
    return level.At(std::clamp(x, 0, level.width - 1), std::clamp(y, 0, level.height - 1));
}

// Texel coordinates in 16.16 fixed point, texel centres at whole numbers.
uint32_t Bilinear(const RasterImage::Level& level, int32_t fx, int32_t fy)
{
    int x = fx >> 16, y = fy >> 16;
    uint32_t wx = uint32_t(fx >> 8) & 255, wy = uint32_t(fy >> 8) & 255;
    return Mix(Mix(ClampedAt(level, x, y), ClampedAt(level, x + 1, y), wx), Mix(ClampedAt(level, x, y + 1), ClampedAt(level, x + 1, y + 1), wx), wy);
}

RasterImage::Level Halved(const RasterImage::Level& from)
{
    RasterImage::Level to { std::max(1, from.width / 2), std::max(1, from.height / 2), {}, {}, {} };
    to.pixels.resize(size_t(to.width) * size_t(to.height));
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x)
            to.pixels[size_t(y) * size_t(to.width) + size_t(x)] = Mix(Mix(ClampedAt(from, 2 * x, 2 * y), ClampedAt(from, 2 * x + 1, 2 * y), 128),
                Mix(ClampedAt(from, 2 * x, 2 * y + 1), ClampedAt(from, 2 * x + 1, 2 * y + 1), 128), 128);
    to.FindOpaqueRuns();
    return to;
}

// Where one output pixel of a resampling reads along one axis: two neighbouring texels
// (clamped to the picture) and the second one's weight of 256.
struct Tap {
    int first;
    int second;
    uint32_t weight;
};

std::vector<Tap> Taps(int count, float start, float step, int size)
{
    std::vector<Tap> taps(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto fixed = int32_t((start + (float(i) + 0.5f) * step - 0.5f) * 65536);
        int texel = fixed >> 16;
        taps[size_t(i)] = { std::clamp(texel, 0, size - 1), std::clamp(texel + 1, 0, size - 1), uint32_t(fixed >> 8) & 255 };
    }
    return taps;
}

// Whether every texel the part uv reads (with a texel around it) is fully transparent.
bool Transparent(const RasterImage::Level& level, const Rect& uv)
{
    int x0 = std::max(0, int(std::floor(uv.x * float(level.width))) - 1);
    int x1 = std::min(level.width, int(std::ceil(uv.XMax() * float(level.width))) + 1);
    int y0 = std::max(0, int(std::floor((1 - uv.YMax()) * float(level.height))) - 1);
    int y1 = std::min(level.height, int(std::ceil((1 - uv.y) * float(level.height))) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (level.At(x, y) >> 24)
                return false;
    return true;
}

// The one colour of every texel the part uv reads, when they all share it and there are
// few enough to look at.
std::optional<uint32_t> UniformColour(const RasterImage::Level& level, const Rect& uv)
{
    constexpr int MaxTexels = 4096;
    int x0 = std::max(0, int(std::floor(uv.x * float(level.width))));
    int x1 = std::min(level.width, int(std::ceil(uv.XMax() * float(level.width))));
    int y0 = std::max(0, int(std::floor((1 - uv.YMax()) * float(level.height))));
    int y1 = std::min(level.height, int(std::ceil((1 - uv.y) * float(level.height))));
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > MaxTexels)
        return std::nullopt;
    uint32_t colour = level.At(x0, y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (level.At(x, y) != colour)
                return std::nullopt;
    return colour;
}

// The part uv of a picture, filtered to width x height; no pixels at all where the part
// is wholly transparent (the empty middle of a halo), so nothing is drawn for it.
RasterImage::Level Resample(const RasterImage::Level& from, const Rect& uv, int width, int height)
{
    RasterImage::Level to { width, height, {}, {}, {} };
    if (Transparent(from, uv))
        return to;
    to.pixels.resize(size_t(width) * size_t(height));
    std::vector<Tap> columns = Taps(width, uv.x * float(from.width), uv.width * float(from.width) / float(width), from.width);
    std::vector<Tap> rows = Taps(height, (1 - uv.YMax()) * float(from.height), uv.height * float(from.height) / float(height), from.height);
    uint32_t* out = to.pixels.data();
    for (const Tap& row : rows) {
        const uint32_t* upper = &from.pixels[size_t(row.first) * size_t(from.width)];
        const uint32_t* lower = &from.pixels[size_t(row.second) * size_t(from.width)];
        for (const Tap& column : columns)
            *out++ = Mix(Mix(upper[column.first], upper[column.second], column.weight), Mix(lower[column.first], lower[column.second], column.weight),
                row.weight);
    }
    to.FindOpaqueRuns();
    return to;
}

// Narrows [x0, x1] to the x (pixel index, centre at x + 0.5) where low <= start + step * x <= high.
bool Narrow(float start, float step, float low, float high, float& x0, float& x1)
{
    if (step == 0)
        return start >= low && start <= high;
    float a = (low - start) / step, b = (high - start) / step;
    x0 = std::max(x0, std::min(a, b));
    x1 = std::min(x1, std::max(a, b));
    return x0 <= x1;
}

// How the picture's parameters (s across, t up, both 0..1 over the picture) follow the pixel.
struct Mapping {
    Mapping(const RasterQuad& quad, float det)
        : dsdx(quad.up.y / det), dsdy(-quad.up.x / det), dtdx(-quad.across.y / det), dtdy(quad.across.x / det), origin(quad.origin)
    {
    }
    // At the centre of pixel 0 of row y.
    float S(int y) const { return (0.5f - origin.x) * dsdx + (float(y) + 0.5f - origin.y) * dsdy; }
    float T(int y) const { return (0.5f - origin.x) * dtdx + (float(y) + 0.5f - origin.y) * dtdy; }
    float dsdx, dsdy, dtdx, dtdy;
    Vector2 origin;
};

struct Span {
    int begin;
    int end;   // inclusive
};

// The pixels of row y whose centres lie where s is within [-sMargin, 1 + sMargin] and t likewise.
bool RowSpan(const RasterTarget& target, const Mapping& map, int y, float sMargin, float tMargin, Span& span)
{
    float from = float(target.clipX0), to = float(target.clipX1 - 1);
    if (!Narrow(map.S(y), map.dsdx, -sMargin, 1 + sMargin, from, to) || !Narrow(map.T(y), map.dtdx, -tMargin, 1 + tMargin, from, to))
        return false;
    span = { std::max(target.clipX0, int(std::ceil(from - 1e-4f))), std::min(target.clipX1 - 1, int(std::floor(to + 1e-4f))) };
    return span.begin <= span.end;
}

// Calls draw(from, to) for each piece of the columns [x0, x1) of row y the target shows.
template <typename Draw> void ForShownRuns(const RasterTarget& target, int y, int x0, int x1, Draw&& draw)
{
    if (!target.shown) {
        if (x0 < x1)
            draw(x0, x1);
        return;
    }
    for (auto [from, to] : target.shown->Row(y))
        if (std::max(from, x0) < std::min(to, x1))
            draw(std::max(from, x0), std::min(to, x1));
}

std::pair<int, int> RowsOf(const RasterTarget& target, const RasterQuad& quad)
{
    float ys[] = { quad.origin.y, quad.origin.y + quad.across.y, quad.origin.y + quad.up.y, quad.origin.y + quad.across.y + quad.up.y };
    auto [low, high] = std::minmax_element(std::begin(ys), std::end(ys));
    return { std::max(target.clipY0, int(std::floor(*low - 1))), std::min(target.clipY1, int(std::ceil(*high + 1))) };
}

// An unturned whole picture, already at its drawn size, maybe mirrored: copied row by
// row, the opaque middle of an untinted row in one go, its clear ends skipped, and of
// each row only the runs the target shows.
void DrawUpright(const RasterTarget& target, const RasterImage::Level& picture, int left, int top, const Tint& tint, bool flipX = false,
    bool flipY = false)
{
    int x0 = std::max(left, target.clipX0), x1 = std::min(left + picture.width, target.clipX1);
    int y0 = std::max(top, target.clipY0), y1 = std::min(top + picture.height, target.clipY1);
    // The source column of surface column x.
    auto column = [&](int x) { return flipX ? left + picture.width - 1 - x : x - left; };
    auto blend = [&](uint32_t* row, const uint32_t* source, int from, int to) {
        if (from < to)
            blend::OverRow(row + from, source + (flipX ? column(to - 1) : column(from)), to - from, tint, flipX);
    };
    // A run of picture columns as surface columns.
    auto onSurface = [&](std::pair<int, int> run) {
        return flipX ? std::pair { left + picture.width - run.second, left + picture.width - run.first }
                     : std::pair { left + run.first, left + run.second };
    };
    for (int y = y0; y < y1;) {
        // The target's runs hold for a band of rows: looked up once, and bands where
        // nothing shows are passed over without touching the picture.
        const std::pair<int, int> whole { x0, x1 };
        std::span<const std::pair<int, int>> shown { &whole, 1 };
        int bandEnd = y1;
        if (target.shown) {
            shown = target.shown->Row(y);
            bandEnd = std::min(y1, target.shown->NextChange(y));
            if (shown.empty()) {
                y = bandEnd;
                continue;
            }
        }
        for (; y < bandEnd; ++y) {
            uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
            int sourceRow = flipY ? picture.height - 1 - (y - top) : y - top;
            const uint32_t* source = &picture.pixels[size_t(sourceRow) * size_t(picture.width)];
            auto [inkFrom, inkTo] = onSurface(picture.inkRuns[size_t(sourceRow)]);
            auto [opaqueFrom, opaqueTo] = onSurface(picture.opaqueRuns[size_t(sourceRow)]);
            for (auto [runFrom, runTo] : shown) {
                int pieceFrom = std::max({ runFrom, x0, inkFrom }), pieceTo = std::min({ runTo, x1, inkTo });
                if (pieceFrom >= pieceTo)
                    continue;
                int from = std::clamp(opaqueFrom, pieceFrom, pieceTo), to = std::clamp(opaqueTo, from, pieceTo);
                if (!tint.plain || from == to) {
                    blend(row, source, pieceFrom, pieceTo);
                    continue;
                }
                blend(row, source, pieceFrom, from);
                if (flipX)
                    std::reverse_copy(source + column(to - 1), source + column(from) + 1, row + from);
                else
                    std::copy(source + (from - left), source + (to - left), row + from);
                blend(row, source, to, pieceTo);
            }
        }
    }
}

// A turned whole picture, already at its drawn size: each pixel takes its nearest texel,
// and the pixels along the outline are blended by how much of them the picture covers.
void DrawTurned(const RasterTarget& target, const RasterImage::Level& picture, const RasterQuad& quad, float det, const Tint& tint, bool smooth)
{
    Mapping map(quad, det);
    float acrossLength = std::hypot(quad.across.x, quad.across.y), upLength = std::hypot(quad.up.x, quad.up.y);
    // Texel coordinates in 16.16 fixed point, rows counted from the top; the picture is
    // the whole of what is drawn.
    float uScale = float(picture.width), vScale = -float(picture.height), uBase = 0, vBase = float(picture.height);
    auto du = int32_t(uScale * map.dsdx * 65536), dv = int32_t(vScale * map.dtdx * 65536);
    // Spans are found in the view and only then cut to the clip, so the texel steps start
    // where they would in a whole frame.
    RasterTarget view = target;
    view.clipX0 = target.viewX0, view.clipX1 = target.viewX1;
    int clipFrom = target.clipX0, clipTo = target.clipX1 - 1;
    auto [y0, y1] = RowsOf(target, quad);
    for (int y = y0; y < y1; ++y) {
        Span outer, inner;
        if (!RowSpan(view, map, y, smooth ? 0.5f / acrossLength : 0, smooth ? 0.5f / upLength : 0, outer))
            continue;
        if (!smooth)
            inner = outer;
        else if (!RowSpan(view, map, y, -1.0f / acrossLength, -1.0f / upLength, inner))
            inner = { outer.end + 1, outer.end };
        // Indexed by surface column: the target may be a copy starting at originX.
        uint32_t* row = target.pixels + ptrdiff_t(y - target.originY) * target.pitch;
        const int shift = target.originX;
        float s0 = map.S(y), t0 = map.T(y);
        auto edgePixel = [&](int x) {
            float s = s0 + map.dsdx * float(x), t = t0 + map.dtdx * float(x);
            float cover = std::min({ s * acrossLength, (1 - s) * acrossLength, t * upLength, (1 - t) * upLength }) + 0.5f;
            if (cover <= 0)
                return;
            int tx = std::clamp(int(uBase + uScale * std::clamp(s, 0.0f, 1.0f)), 0, picture.width - 1);
            int ty = std::clamp(int(vBase + vScale * std::clamp(t, 0.0f, 1.0f)), 0, picture.height - 1);
            uint32_t src = tint.Apply(picture.At(tx, ty));
            Over(cover < 1 ? Scale(src, uint32_t(cover * 256)) : src, row[x - shift]);
        };
        for (int x = std::max(outer.begin, clipFrom); x < std::min({ inner.begin, outer.end + 1, clipTo + 1 }); ++x)
            edgePixel(x);
        if (inner.begin <= inner.end) {
            float s = s0 + map.dsdx * float(inner.begin), t = t0 + map.dtdx * float(inner.begin);
            auto u = int32_t((uBase + uScale * s) * 65536), v = int32_t((vBase + vScale * t) * 65536);
            int from = std::max(inner.begin, clipFrom), to = std::min(inner.end, clipTo);
            u += du * (from - inner.begin), v += dv * (from - inner.begin);
            for (int x = from; x <= to; ++x, u += du, v += dv) {
                int tx = std::clamp(u >> 16, 0, picture.width - 1), ty = std::clamp(v >> 16, 0, picture.height - 1);
                Over(tint.Apply(picture.At(tx, ty)), row[x - shift]);
            }
        }
        for (int x = std::max({ inner.end + 1, outer.begin, clipFrom }); x <= std::min(outer.end, clipTo); ++x)
            edgePixel(x);
    }
}

// What tells one way of drawing a turned picture from another.
RasterImage::TurnedKey TurnedKeyOf(const RasterTarget& target, const RasterQuad& quad)
{
    float originX = std::floor(quad.origin.x), originY = std::floor(quad.origin.y);
    return { { quad.uv.x, quad.uv.y, quad.uv.width, quad.uv.height, quad.across.x, quad.across.y, quad.up.x, quad.up.y, quad.origin.x - originX,
                 quad.origin.y - originY },
        uint32_t(quad.tint[0]) << 24 | uint32_t(quad.tint[1]) << 16 | uint32_t(quad.tint[2]) << 8 | quad.tint[3], quad.whole, target.viewX0,
        target.viewX1, int(originX), int(originY) };
}

// A turned picture drawn from the copy kept of it when it was drawn the same way in an
// earlier frame; the first time, or while it moves, it is drawn directly.
void DrawTurnedKept(const RasterTarget& target, const RasterImage& image, const RasterImage::Level& sized, const RasterQuad& quad, float det,
    const Tint& tint, uint64_t frame)
{
    RasterImage::TurnedKey key = TurnedKeyOf(target, quad);
    if (const RasterImage::TurnedCopy* copy = image.TurnedTo(key, frame)) {
        if (!copy->level.pixels.empty())
            DrawUpright(target, copy->level, copy->left, copy->top, Tint({ 255, 255, 255, 255 }));
        return;
    }
    if (!image.WantsTurnedCopy(key, frame)) {
        DrawTurned(target, sized, quad, det, tint, quad.whole);
        return;
    }
    // The whole picture as it would be drawn, onto clear pixels: blending the copy later
    // gives exactly what drawing it directly would.
    float xs[] = { quad.origin.x, quad.origin.x + quad.across.x, quad.origin.x + quad.up.x, quad.origin.x + quad.across.x + quad.up.x };
    float ys[] = { quad.origin.y, quad.origin.y + quad.across.y, quad.origin.y + quad.up.y, quad.origin.y + quad.across.y + quad.up.y };
    auto [xLow, xHigh] = std::minmax_element(std::begin(xs), std::end(xs));
    auto [yLow, yHigh] = std::minmax_element(std::begin(ys), std::end(ys));
    int left = std::max(target.viewX0, int(std::floor(*xLow - 1))), right = std::min(target.viewX1, int(std::ceil(*xHigh + 1)));
    int top = int(std::floor(*yLow - 1)), bottom = int(std::ceil(*yHigh + 1));
    RasterImage::TurnedCopy copy { { std::max(0, right - left), std::max(0, bottom - top), {}, {}, {} }, left, top };
    if (copy.level.width > 0 && copy.level.height > 0) {
        copy.level.pixels.assign(size_t(copy.level.width) * size_t(copy.level.height), 0);
        RasterTarget onto { copy.level.pixels.data(), copy.level.width, left, top, right, bottom, target.viewX0, top, target.viewX1, bottom, left, top };
        DrawTurned(onto, sized, quad, det, tint, quad.whole);
        copy.level.FindOpaqueRuns();
    }
    const RasterImage::TurnedCopy* kept = image.KeepTurned(key, std::move(copy), frame);
    if (!kept->level.pixels.empty())
        DrawUpright(target, kept->level, kept->left, kept->top, Tint({ 255, 255, 255, 255 }));
}

// A piece of one colour (the middle of a halo), however large: filled where it shows.
void DrawSolid(const RasterTarget& target, uint32_t colour, const RasterQuad& quad, float det)
{
    if (!(colour >> 24))
        return;
    Mapping map(quad, det);
    auto [y0, y1] = RowsOf(target, quad);
    for (int y = y0; y < y1; ++y) {
        Span span;
        if (!RowSpan(target, map, y, 0, 0, span))
            continue;
        uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
        ForShownRuns(target, y, span.begin, span.end + 1, [&](int from, int to) { blend::OverSolid(row + from, colour, to - from); });
    }
}

// Any part of a picture at any size: each pixel filtered from the four nearest texels.
void DrawFiltered(const RasterTarget& target, const RasterImage::Level& level, const RasterQuad& quad, float det, const Tint& tint)
{
    Mapping map(quad, det);
    float uScale = quad.uv.width * float(level.width), vScale = -quad.uv.height * float(level.height);
    float uBase = quad.uv.x * float(level.width) - 0.5f, vBase = (1 - quad.uv.y) * float(level.height) - 0.5f;
    auto [y0, y1] = RowsOf(target, quad);
    for (int y = y0; y < y1; ++y) {
        Span span;
        if (!RowSpan(target, map, y, 0, 0, span))
            continue;
        uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
        float s0 = map.S(y), t0 = map.T(y);
        for (int x = span.begin; x <= span.end; ++x) {
            float s = std::clamp(s0 + map.dsdx * float(x), 0.0f, 1.0f), t = std::clamp(t0 + map.dtdx * float(x), 0.0f, 1.0f);
            Over(tint.Apply(Bilinear(level, int32_t((uBase + uScale * s) * 65536), int32_t((vBase + vScale * t) * 65536))), row[x]);
        }
    }
}

}

void RasterImage::Level::FindOpaqueRuns()
{
    opaqueRuns.assign(size_t(height), { 0, 0 });
    inkRuns.assign(size_t(height), { 0, 0 });
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = &pixels[size_t(y) * size_t(width)];
        int first = 0, last = width;
        while (first < width && !(row[first] >> 24))
            ++first;
        while (last > first && !(row[last - 1] >> 24))
            --last;
        inkRuns[size_t(y)] = { first, last };
        // The longest run of the row, found in one pass.
        int start = 0;
        auto& best = opaqueRuns[size_t(y)];
        for (int x = 0; x <= width; ++x) {
            if (x < width && At(x, y) >> 24 == 255)
                continue;
            if (x - start > best.second - best.first)
                best = { start, x };
            start = x + 1;
        }
    }
}

RasterImage::RasterImage(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba)
    : _width(std::max(1, width)), _height(std::max(1, height)), _source(std::move(rgba))
{
    if (!_source || _source->size() < size_t(_width) * size_t(_height) * 4)
        _source = std::make_shared<const std::vector<uint8_t>>(size_t(_width) * size_t(_height) * 4, uint8_t(0));
    FindOpaqueCore();
}

RasterImage::RasterImage(int width, int height, const uint8_t* rgba)
    : RasterImage(width, height,
          std::make_shared<const std::vector<uint8_t>>(rgba, rgba + size_t(std::max(1, width)) * size_t(std::max(1, height)) * 4))
{
}

const RasterImage::Level& RasterImage::LevelAt(size_t index) const
{
    _levelsAsked = true;
    if (_levels.empty()) {
        Level full { _width, _height, {}, {}, {} };
        full.pixels.resize(size_t(_width) * size_t(_height));
        for (size_t i = 0; i < full.pixels.size(); ++i)
            full.pixels[i] = Premultiplied(_source->data() + i * 4);
        full.FindOpaqueRuns();
        _levels.push_back(std::move(full));
    }
    while (_levels.size() <= index && (_levels.back().width > 1 || _levels.back().height > 1))
        _levels.push_back(Halved(_levels.back()));
    return _levels[std::min(index, _levels.size() - 1)];
}

size_t RasterImage::ForgetLevelsIfUnused(int idleFrames) const
{
    if (std::exchange(_levelsAsked, false) || _levels.empty()) {
        _levelsIdle = 0;
        return 0;
    }
    if (++_levelsIdle < idleFrames)
        return 0;
    size_t freed = 0;
    for (const Level& level : _levels)
        freed += level.Bytes();
    _levels.clear();
    return freed;
}

size_t RasterImage::KeptBytes() const
{
    size_t kept = 0;
    for (const Level& level : _levels)
        kept += level.Bytes();
    for (const auto& [key, copy] : _resampled)
        kept += copy.level.Bytes();
    for (const auto& [key, turned] : _turned)
        if (turned.copy)
            kept += turned.copy->level.Bytes();
    return kept;
}

// The rows around the middle whose opaque runs span most of the width (a card without
// its rounded corners), cut to the columns all of them cover.
void RasterImage::FindOpaqueCore()
{
    const Level& full = Full();
    _levelsAsked = false;
    auto spans = [&](int y) {
        auto [from, to] = full.opaqueRuns[size_t(y)];
        return from * 10 <= full.width && to * 10 >= full.width * 9;
    };
    int middle = full.height / 2;
    if (full.width < 8 || full.height < 8 || !spans(middle))
        return;
    int top = middle, bottom = middle;
    while (top > 0 && spans(top - 1))
        --top;
    while (bottom + 1 < full.height && spans(bottom + 1))
        ++bottom;
    int left = 0, right = full.width;
    for (int y = top; y <= bottom; ++y) {
        left = std::max(left, full.opaqueRuns[size_t(y)].first);
        right = std::min(right, full.opaqueRuns[size_t(y)].second);
    }
    float width = float(full.width), height = float(full.height);
    _opaqueCore = { float(left) / width, 1 - float(bottom + 1) / height, float(right - left) / width, float(bottom + 1 - top) / height };
}

const RasterImage::Level& RasterImage::LevelFor(float texelsPerPixel) const
{
    size_t index = 0;
    for (int width = _width, height = _height; (width > 1 || height > 1) && texelsPerPixel >= 2; ++index) {
        texelsPerPixel /= 2;
        width = std::max(1, width / 2), height = std::max(1, height / 2);
    }
    return LevelAt(index);
}

const RasterImage::Level* RasterImage::ResampledTo(const Rect& uv, int width, int height, uint64_t frame) const
{
    if (uv == Rect { 0, 0, 1, 1 } && width == _width && height == _height)
        return &Full();
    if (width <= 0 || height <= 0 || int64_t(width) * height > MaxResampledPixels)
        return nullptr;
    auto key = std::make_tuple(uv.x, uv.y, uv.width, uv.height, width, height);
    auto entry = _resampled.find(key);
    if (entry == _resampled.end()) {
        // A picture drawn at ever new sizes or parts (a bar filling up) keeps only its latest copies.
        constexpr size_t KeptCopies = 64;
        if (_resampled.size() >= KeptCopies)
            _resampled.erase(std::min_element(_resampled.begin(), _resampled.end(),
                [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
        float texelsPerPixel = std::max(uv.width * float(_width) / float(width), uv.height * float(_height) / float(height));
        entry = _resampled.emplace(key, Resampled { Resample(LevelFor(texelsPerPixel), uv, width, height), frame }).first;
    }
    entry->second.lastUse = frame;
    return &entry->second.level;
}

void RasterImage::ForgetUnusedSince(uint64_t frame) const
{
    std::erase_if(_resampled, [frame](const auto& entry) { return entry.second.lastUse < frame; });
    std::erase_if(_turned, [&](const auto& entry) {
        bool unused = entry.second.lastUse < frame;
        if (unused && entry.second.copy)
            --_turnedCopies;
        return unused;
    });
}

const RasterImage::TurnedCopy* RasterImage::TurnedTo(const TurnedKey& key, uint64_t frame) const
{
    auto found = _turned.find(key);
    if (found == _turned.end() || !found->second.copy)
        return nullptr;
    found->second.lastUse = frame;
    return &*found->second.copy;
}

bool RasterImage::WantsTurnedCopy(const TurnedKey& key, uint64_t frame) const
{
    // Enough for a hand and the cards face down around it; a card in flight is seen once per place.
    constexpr size_t MostCopies = 24, MostSightings = 256;
    auto found = _turned.find(key);
    if (found == _turned.end()) {
        if (_turned.size() < MostSightings)
            _turned.emplace(key, Turned { std::nullopt, frame, frame });
        return false;
    }
    found->second.lastUse = frame;
    return found->second.firstSeen < frame && _turnedCopies < MostCopies;
}

const RasterImage::TurnedCopy* RasterImage::KeepTurned(const TurnedKey& key, TurnedCopy copy, uint64_t frame) const
{
    Turned& entry = _turned[key];
    if (!entry.copy)
        ++_turnedCopies;
    entry.copy = std::move(copy);
    entry.lastUse = frame;
    return &*entry.copy;
}

namespace {

// How a picture is drawn onto a target: decided once, for drawing it and for knowing
// beforehand what it will cover.
struct Plan {
    enum class Way { Nothing, Solid, Upright, Turned, Filtered };
    Way way { Way::Nothing };
    float det { 0 };
    const RasterImage::Level* sized { nullptr };   // upright and turned: the copy at the drawn size
    int left { 0 };   // upright: where it lands, and how it is mirrored
    int top { 0 };
    bool flipX { false };
    bool flipY { false };
    uint32_t colour { 0 };   // solid: the one colour of the part shown
};

Plan PlanOf(const RasterTarget& target, const RasterImage& image, const RasterQuad& quad, uint64_t frame)
{
    Plan plan;
    plan.det = quad.across.x * quad.up.y - quad.across.y * quad.up.x;
    float acrossLength = std::hypot(quad.across.x, quad.across.y), upLength = std::hypot(quad.up.x, quad.up.y);
    if (std::abs(plan.det) < 1e-6f || acrossLength < 1e-3f || upLength < 1e-3f || quad.uv.width <= 0 || quad.uv.height <= 0)
        return plan;
    // A copy at the drawn size pays only where most of it shows; a picture reaching far
    // past the clip (a halo around the whole table) is filtered where it shows instead.
    RasterTarget view = target;
    view.clipX0 = target.viewX0, view.clipY0 = target.viewY0, view.clipX1 = target.viewX1, view.clipY1 = target.viewY1;
    auto [rowFrom, rowTo] = RowsOf(view, quad);
    float xs[] = { quad.origin.x, quad.origin.x + quad.across.x, quad.origin.x + quad.up.x, quad.origin.x + quad.across.x + quad.up.x };
    auto [xLow, xHigh] = std::minmax_element(std::begin(xs), std::end(xs));
    float shown = float(std::max(0, rowTo - rowFrom)) * std::max(0.0f, std::min(*xHigh, float(view.clipX1)) - std::max(*xLow, float(view.clipX0)));
    bool worthACopy = acrossLength * upLength <= 2 * shown + 4096;
    if (!quad.whole)
        if (auto colour = UniformColour(image.Full(), quad.uv)) {
            plan.way = Plan::Way::Solid;
            plan.colour = *colour;
            return plan;
        }
    // Unturned, or only mirrored (a card lying face down).
    if (quad.across.y == 0 && quad.up.x == 0) {
        // Edges rounded where they lie, so the pieces of a sliced picture meet exactly.
        int left = int(std::lround(std::min(quad.origin.x, quad.origin.x + quad.across.x)));
        int right = int(std::lround(std::max(quad.origin.x, quad.origin.x + quad.across.x)));
        int top = int(std::lround(std::min(quad.origin.y, quad.origin.y + quad.up.y)));
        int bottom = int(std::lround(std::max(quad.origin.y, quad.origin.y + quad.up.y)));
        if (right <= left || bottom <= top)
            return plan;
        if (const RasterImage::Level* sized = worthACopy ? image.ResampledTo(quad.uv, right - left, bottom - top, frame) : nullptr) {
            plan.way = sized->pixels.empty() ? Plan::Way::Nothing : Plan::Way::Upright;
            plan.sized = sized;
            plan.left = left, plan.top = top, plan.flipX = quad.across.x < 0, plan.flipY = quad.up.y > 0;
            return plan;
        }
    } else if (const RasterImage::Level* sized = worthACopy ? image.ResampledTo(quad.uv, int(std::lround(acrossLength)), int(std::lround(upLength)), frame) : nullptr) {
        plan.way = sized->pixels.empty() ? Plan::Way::Nothing : Plan::Way::Turned;
        plan.sized = sized;
        return plan;
    }
    plan.way = Plan::Way::Filtered;
    return plan;
}

}

void DrawRasterQuad(const RasterTarget& target, const RasterImage& image, const RasterQuad& quad, uint64_t frame)
{
    Plan plan = PlanOf(target, image, quad, frame);
    Tint tint(quad.tint);
    switch (plan.way) {
    case Plan::Way::Nothing:
        return;
    case Plan::Way::Solid:
        DrawSolid(target, tint.Apply(plan.colour), quad, plan.det);
        return;
    case Plan::Way::Upright:
        DrawUpright(target, *plan.sized, plan.left, plan.top, tint, plan.flipX, plan.flipY);
        return;
    case Plan::Way::Turned:
        DrawTurnedKept(target, image, *plan.sized, quad, plan.det, tint, frame);
        return;
    case Plan::Way::Filtered: {
        float acrossLength = std::hypot(quad.across.x, quad.across.y), upLength = std::hypot(quad.up.x, quad.up.y);
        float texelsPerPixel = std::max(quad.uv.width * float(image.Width()) / acrossLength, quad.uv.height * float(image.Height()) / upLength);
        DrawFiltered(target, image.LevelFor(texelsPerPixel), quad, plan.det, tint);
        return;
    }
    }
}

bool OpaqueRowsOf(const RasterTarget& target, const RasterImage& image, const RasterQuad& quad, uint64_t frame, OpaqueRows& rows)
{
    if (!quad.whole || quad.tint[3] != 255)
        return false;
    Plan plan = PlanOf(target, image, quad, frame);
    const RasterImage::Level* picture = plan.sized;
    int left = plan.left, top = plan.top;
    bool flipX = plan.flipX, flipY = plan.flipY;
    if (plan.way == Plan::Way::Turned) {
        // Only a kept copy is known before it is drawn.
        const RasterImage::TurnedCopy* copy = image.TurnedTo(TurnedKeyOf(target, quad), frame);
        if (!copy || copy->level.pixels.empty())
            return false;
        picture = &copy->level, left = copy->left, top = copy->top, flipX = flipY = false;
    } else if (plan.way != Plan::Way::Upright) {
        return false;
    }
    rows = { top, left, picture->width, picture->height, picture, flipX, flipY, target.viewX0, target.viewY0, target.viewX1, target.viewY1 };
    return true;
}

void FillRasterRect(const RasterTarget& target, int x0, int y0, int x1, int y1, const std::array<uint8_t, 4>& rgba)
{
    x0 = std::max(x0, target.clipX0), x1 = std::min(x1, target.clipX1);
    y0 = std::max(y0, target.clipY0), y1 = std::min(y1, target.clipY1);
    if (rgba[3] == 0)
        return;
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        uint32_t* row = target.pixels + ptrdiff_t(y - target.originY) * target.pitch - target.originX;
        ForShownRuns(target, y, x0, x1, [&](int from, int to) { blend::FillRow(row + from, to - from, rgba); });
    }
}

void FillRasterPolygon(const RasterTarget& target, const std::vector<Vector2>& corners, const std::array<uint8_t, 4>& rgba)
{
    if (corners.size() < 3 || rgba[3] == 0)
        return;
    uint32_t a = rgba[3];
    uint32_t colour = a << 24 | (rgba[0] * a + 127) / 255 << 16 | (rgba[1] * a + 127) / 255 << 8 | (rgba[2] * a + 127) / 255;
    auto [low, high] = std::minmax_element(corners.begin(), corners.end(), [](const Vector2& p, const Vector2& q) { return p.y < q.y; });
    int y0 = std::max(target.clipY0, int(std::floor(low->y))), y1 = std::min(target.clipY1, int(std::ceil(high->y)));
    for (int y = y0; y < y1; ++y) {
        // Where the row's centre line crosses the outline: a convex polygon crosses it twice.
        float centre = float(y) + 0.5f, left = INFINITY, right = -INFINITY;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2& p = corners[i];
            const Vector2& q = corners[(i + 1) % corners.size()];
            if ((p.y <= centre) == (q.y <= centre))
                continue;
            float x = p.x + (q.x - p.x) * (centre - p.y) / (q.y - p.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (!(left < right))
            continue;
        // Pixels whose centres lie in [left, right).
        int from = std::max(target.clipX0, int(std::ceil(left - 0.5f))), to = std::min(target.clipX1, int(std::ceil(right - 0.5f)));
        uint32_t* row = target.pixels + ptrdiff_t(y - target.originY) * target.pitch - target.originX;
        ForShownRuns(target, y, from, to, [&](int begin, int end) { blend::OverSolid(row + begin, colour, end - begin); });
    }
}

}
