/*
 * Rasterises shapes, gradients, sprites and text into a float RGBA buffer. A shape supplies the
 * signed distance to its edge, negative inside; FillWith samples it at pixel centres, turns it
 * into coverage and sends each covered pixel to Put or Blend. Text and Draw skip the distances and
 * pass stored alpha to Blend as coverage. Colours stay floats until Pixels rounds them to bytes.
 * Fonts are cached once for the process and shared by all canvases.
 */
#include "engine/art/PixelCanvas.h"

#include "engine/AssetFolder.h"

#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace engine {

namespace {

constexpr const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Bold falls back to the regular face when the bold file is missing. The error_code overload of
// exists returns false on a failed lookup instead of throwing. The last path is returned
// unchecked, so a missing file is met and logged in OpenFont.
std::string FontFile(bool bold)
{
    std::error_code error;
    if (bold && std::filesystem::exists(BoldFont, error))
        return BoldFont;
    auto shipped = AssetFolder() / "fonts" / "DejaVuSans.ttf";
    if (std::filesystem::exists(shipped, error))
        return shipped.string();
    return RegularFont;
}

// Fonts by face and size, opened once and closed when the process ends.
struct FontCache {
    std::map<std::pair<bool, int>, TTF_Font*> fonts;
    ~FontCache()
    {
        // Fonts must not be closed after SDL_ttf has shut down, which may happen before this
        // static is destroyed.
        if (TTF_WasInit() == 0)
            return;
        for (auto& [key, font] : fonts)
            if (font)
                TTF_CloseFont(font);
    }
};

TTF_Font* OpenFont(bool bold, int size)
{
    static FontCache cache;
    auto& fonts = cache.fonts;
    // A stored null counts as found, so a font that failed is tried and logged once per face and
    // size, not at every text.
    if (auto found = fonts.find({ bold, size }); found != fonts.end())
        return found->second;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return fonts[{ bold, size }] = nullptr;
    }
    TTF_Font* font = TTF_OpenFont(FontFile(bold).c_str(), size);
    if (!font)
        Debug::LogError(std::string("Font could not be opened for the art: ") + TTF_GetError());
    return fonts[{ bold, size }] = font;
}

// Signed distance, folded into one quadrant by the abs calls. For half sizes 50 and 30 with radius
// 10, the point (50, 0) gives qx 10 and qy -20, so 10 + 0 - 10 = 0, on the edge; the centre gives
// -40 and -20, so 0 - 20 - 10 = -30, the depth to the nearest side.
float RoundedBoxDistance(float px, float py, float halfWidth, float halfHeight, float radius)
{
    float qx = std::abs(px) - halfWidth + radius, qy = std::abs(py) - halfHeight + radius;
    // Most pixels lie beside a straight edge or inside, where the distance needs no root.
    float outside = qx <= 0 ? std::max(qy, 0.0f) : qy <= 0 ? qx : std::sqrt(qx * qx + qy * qy);
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}

PixelCanvas::PixelCanvas(int width, int height, Color background)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _rgba(size_t(_width) * size_t(_height) * 4)
{
    for (size_t i = 0; i < _rgba.size(); i += 4) {
        _rgba[i] = background.r;
        _rgba[i + 1] = background.g;
        _rgba[i + 2] = background.b;
        _rgba[i + 3] = background.a;
    }
}

// Has no bounds check: FillWith and RadialGradient pass only coordinates they have already limited
// to the canvas.
void PixelCanvas::Put(int x, int y, Color color)
{
    float* pixel = &_rgba[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = 1;
}

void PixelCanvas::Blend(int x, int y, Color color, float coverage)
{
    float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
    // Leaving on zero alpha keeps out above zero for the division below, and the bounds test lets
    // Text and Draw run past the edges.
    if (alpha <= 0 || x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    float* pixel = &_rgba[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    // Source-over for straight alpha. Half-opaque white on opaque black gives under 0.5, out 1 and
    // channels of 0.5; on a fully transparent pixel under is 0, and the division gives back plain
    // white at alpha 0.5.
    float under = pixel[3] * (1 - alpha);
    float out = alpha + under, share = 1 / out;
    pixel[0] = (color.r * alpha + pixel[0] * under) * share;
    pixel[1] = (color.g * alpha + pixel[1] * under) * share;
    pixel[2] = (color.b * alpha + pixel[2] * under) * share;
    pixel[3] = out;
}

template <class Distance>
void PixelCanvas::Fill(float left, float top, float right, float bottom, Color color, Distance distance)
{
    FillWith(left, top, right, bottom, [color](int, int) { return color; }, distance);
}

template <class Paint, class Distance>
void PixelCanvas::FillWith(float left, float top, float right, float bottom, Paint paint, Distance distance)
{
    // The box grows by a pixel because the soft edge reaches half a pixel outside the shape, and
    // is then cut to the canvas, which Put relies on.
    int x0 = std::max(0, int(std::floor(left)) - 1), x1 = std::min(_width, int(std::ceil(right)) + 1);
    int y0 = std::max(0, int(std::floor(top)) - 1), y1 = std::min(_height, int(std::ceil(bottom)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float d = distance(float(x) + 0.5f, float(y) + 0.5f);
            // Coverage falls across one pixel: 1 at d = -0.5, a half on the edge, 0 at d = 0.5.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0)
                continue;
            Color color = paint(x, y);
            // A whole opaque pixel replaces what lies under it.
            if (coverage >= 1 && color.a >= 1)
                Put(x, y, color);
            else
                Blend(x, y, color, coverage);
        }
}

void PixelCanvas::FillRoundedRect(float x, float y, float width, float height, float radius, Color color)
{
    // The radius cannot exceed half the shorter side: a 164 by 110 box with radius 60 gets 55,
    // which makes its ends semicircles.
    float cx = x + width / 2, cy = y + height / 2, r = std::min({ radius, width / 2, height / 2 });
    Fill(x, y, x + width, y + height, color,
        [=](float px, float py) { return RoundedBoxDistance(px - cx, py - cy, width / 2, height / 2, r); });
}

void PixelCanvas::FillRoundedRect(float x, float y, float width, float height, float radius, const PixelCanvas& paint)
{
    float cx = x + width / 2, cy = y + height / 2, r = std::min({ radius, width / 2, height / 2 });
    // The paint is read at this canvas's coordinates, not relative to the rectangle; outside its
    // bounds At gives Color::Clear().
    FillWith(x, y, x + width, y + height, [&paint](int px, int py) { return paint.At(px, py); },
        [=](float px, float py) { return RoundedBoxDistance(px - cx, py - cy, width / 2, height / 2, r); });
}

void PixelCanvas::StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness, Color color)
{
    float cx = x + width / 2, cy = y + height / 2, r = std::min({ radius, width / 2, height / 2 });
    Fill(x, y, x + width, y + height, color, [=](float px, float py) {
        float d = RoundedBoxDistance(px - cx, py - cy, width / 2, height / 2, r);
        // Negative only within the band. With thickness 3, d = -1 gives max(-1, -2) = -1, inside;
        // d = -5 gives max(-5, 2) = 2, outside.
        return std::max(d, -d - thickness);
    });
}

void PixelCanvas::FillCircle(float cx, float cy, float radius, Color color)
{
    Fill(cx - radius, cy - radius, cx + radius, cy + radius, color, [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; });
}

void PixelCanvas::StrokeCircle(float cx, float cy, float radius, float thickness, Color color)
{
    Fill(cx - radius, cy - radius, cx + radius, cy + radius, color, [=](float px, float py) {
        float d = std::hypot(px - cx, py - cy) - radius;
        return std::max(d, -d - thickness);
    });
}

void PixelCanvas::FillDiamond(float cx, float cy, float halfWidth, float halfHeight, Color color)
{
    float edge = std::hypot(halfWidth, halfHeight);
    Fill(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight, color, [=](float px, float py) {
        // Distance to the edge along its normal: the diamond is |x|/a + |y|/b <= 1.
        return (std::abs(px - cx) * halfHeight + std::abs(py - cy) * halfWidth - halfWidth * halfHeight) / edge;
    });
}

void PixelCanvas::RadialGradient(float cx, float cy, float radius, Color inner, Color outer)
{
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float t = std::clamp(std::sqrt(dx * dx + dy * dy) / radius, 0.0f, 1.0f);
            // Smoothstep is flat at both ends, so no ring shows where the gradient reaches the
            // outer colour; t = 0.25 becomes 0.0625 * 2.5 = 0.156.
            t = t * t * (3 - 2 * t);
            Color c { inner.r + (outer.r - inner.r) * t, inner.g + (outer.g - inner.g) * t, inner.b + (outer.b - inner.b) * t,
                inner.a + (outer.a - inner.a) * t };
            if (c.a >= 1)
                Put(x, y, c);
            else
                Blend(x, y, c, 1);
        }
}

void PixelCanvas::Grain(float amount, uint32_t seed)
{
    for (size_t i = 0; i < _rgba.size(); i += 4) {
        // Unsigned wrap-around is part of the generator. Its high bits vary best, so the low 8 are
        // dropped; the 24 left fit a float exactly and map to -1 up to just under 1.
        seed = seed * 1664525u + 1013904223u;
        float shift = (float(seed >> 8) / float(1u << 24) * 2 - 1) * amount;
        for (size_t c = 0; c < 3; ++c)
            _rgba[i + c] = std::clamp(_rgba[i + c] + shift, 0.0f, 1.0f);
    }
}

void PixelCanvas::Text(const std::string& text, float cx, float cy, float pixelSize, Color color, bool bold, bool upsideDown)
{
    TTF_Font* font = OpenFont(bold, std::clamp(int(std::lround(pixelSize)), 4, 512));
    if (!font || text.empty())
        return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), { 255, 255, 255, 255 });
    if (!rendered)
        return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return;
    int left = int(std::lround(cx - float(rgba->w) / 2)), top = int(std::lround(cy - float(rgba->h) / 2));
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            // Reading from the opposite corner turns the text by 180 degrees: in a 10-pixel row, x
            // 0 takes source pixel 9.
            int sx = upsideDown ? rgba->w - 1 - x : x, sy = upsideDown ? rgba->h - 1 - y : y;
            float coverage = float(bytes[size_t(sy) * size_t(rgba->pitch) + size_t(sx) * 4 + 3]) / 255.0f;
            Blend(left + x, top + y, color, coverage);
        }
    SDL_FreeSurface(rgba);
}

void PixelCanvas::Draw(const Sprite& sprite, int left, int top)
{
    if (!sprite.pixels || sprite.pixels->size() < size_t(sprite.width) * size_t(sprite.height) * 4)
        return;
    const auto& bytes = *sprite.pixels;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x) {
            size_t i = (size_t(y) * size_t(sprite.width) + size_t(x)) * 4;
            // Alpha is 1 here because the sprite's own alpha goes in as coverage; using it in both
            // places would apply it twice.
            Color c { bytes[i] / 255.0f, bytes[i + 1] / 255.0f, bytes[i + 2] / 255.0f, 1 };
            Blend(left + x, top + y, c, bytes[i + 3] / 255.0f);
        }
}

Color PixelCanvas::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return Color::Clear();
    const float* pixel = &_rgba[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return { pixel[0], pixel[1], pixel[2], pixel[3] };
}

std::shared_ptr<const std::vector<uint8_t>> PixelCanvas::Pixels() const
{
    auto bytes = std::make_shared<std::vector<uint8_t>>(_rgba.size());
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1 becomes 255.5, cut to
    // 255.
    for (size_t i = 0; i < _rgba.size(); ++i)
        (*bytes)[i] = uint8_t(std::clamp(_rgba[i], 0.0f, 1.0f) * 255 + 0.5f);
    return bytes;
}

Sprite PixelCanvas::ToSprite(std::string name, std::string path) const
{
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.path = std::move(path);
    sprite.width = _width;
    sprite.height = _height;
    sprite.pixels = Pixels();
    return sprite;
}

}
