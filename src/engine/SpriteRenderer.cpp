/*
 * Turns a sprite renderer into one screen quad. Size picks the world size, Draw maps a rectangle
 * centred on the owner's origin through the transform and then the view, and Bounds maps the same
 * rectangle without the view. Fully transparent or off-screen sprites add no command.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Transform.h"
#include "engine/ui/UiDrawList.h"

#include <utility>

namespace engine {

Vector2 SpriteRenderer::Size() const
{
    // One positive axis is enough: a set size of (2, 0) is returned as it is, with no height taken
    // from the sprite.
    if (_size.x > 0 || _size.y > 0)
        return _size;
    if (_sprite && _sprite->width > 0 && _sprite->height > 0 && _sprite->pixelsPerUnit > 0)
        return { float(_sprite->width) / _sprite->pixelsPerUnit, float(_sprite->height) / _sprite->pixelsPerUnit };
    return { 1, 1 };
}

void SpriteRenderer::Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const
{
    if (_color.a <= 0)
        return;
    Vector2 size = Size();
    Rect local { -size.x / 2, -size.y / 2, size.x, size.y };
    Affine2D map = view.worldToScreen * Transform::Of(Owner())->LocalToWorld().XY();
    UiDrawCommand command;
    command.objectName = Owner()->Name();
    command.quad = true;
    command.corners = map.Corners(local);
    auto& c = command.corners;   // lower-left, upper-left, upper-right, lower-right
    // Flipping reorders the corners rather than moving the rectangle, so the picture mirrors while
    // the area it covers stays the same.
    if (_flipX) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    if (_flipY) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    command.rect = map.Bounds(local);
    const Rect& r = command.rect;
    if (r.XMax() < view.screen.XMin() || r.XMin() > view.screen.XMax() || r.YMax() < view.screen.YMin() || r.YMin() > view.screen.YMax())
        return;   // off screen
    command.clip = view.screen;
    command.color = _color;
    if (_sprite) {
        command.spriteFile = _sprite->path;
        if (_sprite->pixels)
            command.sprite = _sprite;
    }
    ApplyMaterial(command);
    out.push_back(std::move(command));
}

Rect SpriteRenderer::Bounds() const
{
    Vector2 size = Size();
    return Transform::Of(Owner())->LocalToWorld().XY().Bounds({ -size.x / 2, -size.y / 2, size.x, size.y });
}

}
