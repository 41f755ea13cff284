/*
 * Turns a label into one screen-space text command and reports the world bounds of the same
 * centred box.
 */
#include "engine/WorldText.h"

#include "engine/Transform.h"
#include "engine/ui/UiDrawList.h"

#include <cmath>
#include <numbers>

namespace engine {

void WorldText::Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const
{
    if (_text.empty() || _color.a <= 0)
        return;
    Affine2D map = view.worldToScreen * Transform::Of(Owner())->LocalToWorld().XY();
    // The length of a transformed axis gives its scale whatever the rotation: a = 0 and b = 2 give
    // 2.
    float xScale = std::sqrt(map.a * map.a + map.b * map.b);
    float yScale = std::sqrt(map.c * map.c + map.d * map.d);
    if (xScale <= 0 || yScale <= 0)
        return;
    Vector2 centre = map.Apply({ 0, 0 });
    UiDrawCommand command;
    command.kind = UiDrawCommand::Kind::Text;
    command.objectName = Owner()->Name();
    // The box is left unturned around the centre, and the angle travels separately. Size 2 by 1 at
    // scale 100 around (960, 540) gives {860, 490, 200, 100}.
    command.rect = { centre.x - _size.x * xScale / 2, centre.y - _size.y * yScale / 2, _size.x * xScale, _size.y * yScale };
    command.clip = view.screen;
    command.color = _color;
    command.text = _text;
    command.fontSize = _fontSize * yScale;
    command.alignment = _alignment;
    command.wrap = false;
    command.angle = std::atan2(map.b, map.a) * 180.0f / std::numbers::pi_v<float>;
    out.push_back(std::move(command));
}

Rect WorldText::Bounds() const
{
    return Transform::Of(Owner())->LocalToWorld().XY().Bounds({ -_size.x / 2, -_size.y / 2, _size.x, _size.y });
}

}
