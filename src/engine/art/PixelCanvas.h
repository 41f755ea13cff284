#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA picture drawn by code: shapes with smooth edges (from their distance to the
// edge) and text through the font renderer. Coordinates are pixels, y downwards, as
// sprites keep their rows.
class PixelCanvas final {
public:
    PixelCanvas(int width, int height, Color background = Color::Clear());

    int Width() const { return _width; }
    int Height() const { return _height; }

    void FillRoundedRect(float x, float y, float width, float height, float radius, Color color);
    // The same shape painted with the other canvas's pixels (of the same size) at each place.
    void FillRoundedRect(float x, float y, float width, float height, float radius, const PixelCanvas& paint);
    // A frame of the given thickness just inside the rectangle.
    void StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness, Color color);
    void FillCircle(float cx, float cy, float radius, Color color);
    void StrokeCircle(float cx, float cy, float radius, float thickness, Color color);
    // A four-pointed diamond, half-width by half-height.
    void FillDiamond(float cx, float cy, float halfWidth, float halfHeight, Color color);
    // Light from the centre: `inner` there, `outer` at the given radius and beyond.
    void RadialGradient(float cx, float cy, float radius, Color inner, Color outer);
    // Grain: every pixel's brightness moves by up to `amount`, the same for the same seed.
    void Grain(float amount, uint32_t seed);

    // Another picture laid over this one with its top-left corner at the given pixel.
    void Draw(const Sprite& sprite, int left, int top);

    // UTF-8 text centred on the point, `pixelSize` tall; turned half round when asked
    // (the lower corner index of a card). Bold uses the bold face when one is installed.
    void Text(const std::string& text, float cx, float cy, float pixelSize, Color color, bool bold = false, bool upsideDown = false);

    Color At(int x, int y) const;
    // Rows from the top, 4 bytes a pixel, as Sprite::pixels holds them.
    std::shared_ptr<const std::vector<uint8_t>> Pixels() const;
    Sprite ToSprite(std::string name, std::string path) const;

private:
    template <class Distance>
    void Fill(float left, float top, float right, float bottom, Color color, Distance distance);
    template <class Paint, class Distance>
    void FillWith(float left, float top, float right, float bottom, Paint paint, Distance distance);
    void Put(int x, int y, Color color);
    void Blend(int x, int y, Color color, float coverage);

    int _width;
    int _height;
    std::vector<float> _rgba; // straight alpha, 0..1
};

}
