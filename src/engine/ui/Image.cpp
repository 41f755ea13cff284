#include "engine/ui/Image.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount)
{
    SceneChanges::Assign(_fillAmount, std::clamp(amount, 0.0f, 1.0f));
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
    command.fillAmount = _type == Type::Filled ? _fillAmount : 1.0f;
    command.fillMethod = _fillMethod;
    command.fillOrigin = _fillOrigin;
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
