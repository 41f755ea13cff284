/*
 * Rasterises shapes into a float RGBA buffer that is turned into an 8-bit sprite at the end. Each
 * fill or stroke gives Shape a bounding box and a signed distance, Shape turns the distance into
 * coverage, and Blend lays the colour over what is there. Later calls cover earlier ones, so the
 * order of drawing is the stacking order.
 */
#include "economy/EconomyPainter.h"

#include <algorithm>
#include <cmath>

namespace qb {

using engine::Color;

EconomyPainter::EconomyPainter(int width, int height)
    : _width(width), _height(height), _rgba(static_cast<size_t>(width) * height * 4, 0.0f)
{
}

// Source-over blending with straight alpha. The coordinates are not checked here, so callers must
// keep them inside the buffer.
void EconomyPainter::Blend(int x, int y, Color colour, float coverage)
{
    const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    // Leaving early also keeps the divisor below above zero.
    if (alpha <= 0)
        return;
    float* pixel = _rgba.data() + (static_cast<size_t>(y) * _width + x) * 4;
    // Red at alpha 0.5 over opaque blue gives keep 0.5 and out 1, so half of each. Over an empty
    // pixel keep is 0 and the colour is stored undimmed.
    const float keep = pixel[3] * (1 - alpha);
    const float out = alpha + keep;
    pixel[0] = (colour.r * alpha + pixel[0] * keep) / out;
    pixel[1] = (colour.g * alpha + pixel[1] * keep) / out;
    pixel[2] = (colour.b * alpha + pixel[2] * keep) / out;
    pixel[3] = out;
}

void EconomyPainter::Shape(float left, float top, float right, float bottom, Color colour,
    const std::function<float(float, float)>& distance)
{
    // One extra pixel leaves room for the soft edge; clipping to the picture lets shapes overhang
    // it.
    const int x0 = std::max(0, static_cast<int>(std::floor(left - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top - 1)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(right + 1)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(bottom + 1)));
    // Sampled at the pixel's centre: a distance of 0 gives half coverage, -0.5 or less gives full,
    // 0.5 or more gives none.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Blend(x, y, colour, std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

void EconomyPainter::FillCircle(float cx, float cy, float radius, Color colour)
{
    Shape(cx - radius, cy - radius, cx + radius, cy + radius, colour,
        [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

void EconomyPainter::StrokeCircle(float cx, float cy, float radius, float thickness, Color colour)
{
    // With radius 10 and thickness 4 the centre line is at 8, so the distance is 0 at 6 and at 10.
    Shape(cx - radius, cy - radius, cx + radius, cy + radius, colour, [=](float x, float y) {
        return std::abs(std::hypot(x - cx, y - cy) - (radius - thickness / 2)) - thickness / 2;
    });
}

namespace {

float RoundedRectDistance(float x, float y, float left, float top, float width, float height, float radius)
{
    const float halfW = width / 2, halfH = height / 2;
    // Capped at half the shorter side, so an oversized radius gives rounded ends instead of a
    // broken outline.
    const float r = std::min({ radius, halfW, halfH });
    const float dx = std::abs(x - (left + halfW)) - (halfW - r);
    const float dy = std::abs(y - (top + halfH)) - (halfH - r);
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - r;
}

}

void EconomyPainter::FillRoundedRect(float x, float y, float width, float height, float radius, Color colour)
{
    Shape(x, y, x + width, y + height, colour,
        [=](float px, float py) { return RoundedRectDistance(px, py, x, y, width, height, radius); });
}

void EconomyPainter::StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness, Color colour)
{
    Shape(x, y, x + width, y + height, colour, [=](float px, float py) {
        // The shift moves the stroke's centre line inwards, so the whole thickness stays within
        // the rectangle.
        return std::abs(RoundedRectDistance(px, py, x, y, width, height, radius) + thickness / 2) - thickness / 2;
    });
}

void EconomyPainter::Paint(const std::function<Color(float, float)>& paint)
{
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            Blend(x, y, paint(x + 0.5f, y + 0.5f), 1);
}

std::shared_ptr<const engine::Sprite> EconomyPainter::ToSprite(std::string name, std::string path) const
{
    auto pixels = std::make_shared<std::vector<uint8_t>>(_rgba.size());
    // Clamped before the cast so that no value wraps in a byte; 0.5 becomes 128.
    for (size_t i = 0; i < _rgba.size(); ++i)
        (*pixels)[i] = static_cast<uint8_t>(std::lround(std::clamp(_rgba[i], 0.0f, 1.0f) * 255));
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->path = std::move(path);
    sprite->width = _width;
    sprite->height = _height;
    sprite->pixels = std::move(pixels);
    return sprite;
}

}
