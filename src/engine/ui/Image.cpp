/*
 * Turns an image's settings into a draw command, a layout size and a fill rounded to screen
 * pixels. SetFillAmount compares rounded fills to decide whether to mark the canvas, and Describe
 * sends the same rounded value, so both must go through DrawnFill.
 */
#include "engine/ui/Image.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Image::SetFillAmount(float amount)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == _fillAmount)
        return;
    // The exact amount is stored either way, so small steps add up. On a 200 pixel bar 0.500 and
    // 0.501 both draw as 100 pixels, while 0.503 draws as 101.
    const bool redrawn = _type != Type::Filled || DrawnFill(amount) != DrawnFill(_fillAmount);
    _fillAmount = amount;
    if (redrawn)
        SceneChanges::MarkCanvas();
}

float Image::DrawnFill(float amount) const
{
    const RectTransform* rect = GetRectTransform();
    if (!rect)
        return amount;
    const Affine2D map = rect->LocalToWorld();
    const Rect local = rect->GetRect();
    // The lengths of the map's two axis vectors give the scale on screen, also when the image is
    // rotated.
    const float width = local.width * std::hypot(map.a, map.b), height = local.height * std::hypot(map.c, map.d);
    const float length = _fillMethod == FillMethod::Horizontal ? width
        : _fillMethod == FillMethod::Vertical                  ? height
                                                               : std::numbers::pi_v<float> * std::max(width, height);
    const float pixels = std::round(length);
    // Avoids dividing by zero for an image under half a pixel, and also catches NaN.
    if (!(pixels >= 1))
        return amount;
    return std::round(amount * pixels) / pixels;
}

void Image::SetNativeSize()
{
    if (_sprite && _sprite->width > 0 && _sprite->height > 0) {
        auto* rect = GetRectTransform();
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, float(_sprite->width));
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, float(_sprite->height));
    }
}

void Image::Describe(UiDrawCommand& command) const
{
    command.kind = UiDrawCommand::Kind::Image;
    command.spriteFile = _sprite ? _sprite->path : std::string {};
    if (_sprite && _sprite->pixels)
        command.sprite = _sprite;
    if (_type == Type::Sliced && _sprite) {
        command.sliced = true;
        command.slice = _sprite->border;
    }
    _material.ApplyTo(command);
    command.fillAmount = _type == Type::Filled ? DrawnFillAmount() : 1.0f;
    command.fillMethod = _fillMethod;
    command.fillOrigin = _fillOrigin;
    // An inactive shape leaves the image whole.
    if (RectTransform* shape = _cutout.Get(); shape && shape->Owner()->ActiveInHierarchy())
        command.hole = shape->WorldRect();
}

LayoutSizes Image::LayoutSizesFor(Axis axis) const
{
    if (!_sprite)
        return {};
    float size = float(axis == Axis::Horizontal ? _sprite->width : _sprite->height);
    return { 0, size, 0 };
}

}
