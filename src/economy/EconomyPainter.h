#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// The economy's pictures (wheels, vaults) are painted here in code, shape by shape, with
// edges smoothed by each pixel's distance to the shape. Pixels, y downwards.
class EconomyPainter final {
public:
    EconomyPainter(int width, int height);

    void FillCircle(float cx, float cy, float radius, engine::Color colour);
    // A ring of the given thickness just inside the radius.
    void StrokeCircle(float cx, float cy, float radius, float thickness, engine::Color colour);
    void FillRoundedRect(float x, float y, float width, float height, float radius, engine::Color colour);
    void StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness, engine::Color colour);
    // Every pixel the paint gives a colour to (with its coverage in the colour's alpha).
    void Paint(const std::function<engine::Color(float x, float y)>& paint);

    std::shared_ptr<const engine::Sprite> ToSprite(std::string name, std::string path) const;

private:
    // Lays a colour over the pixels of a box, each with the coverage the distance gives
    // (negative inside the shape).
    void Shape(float left, float top, float right, float bottom, engine::Color colour,
        const std::function<float(float x, float y)>& distance);
    void Blend(int x, int y, engine::Color colour, float coverage);

    int _width;
    int _height;
    std::vector<float> _rgba;
};

}
