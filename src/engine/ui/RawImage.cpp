/*
 * Hands its uv rectangle and texture path to the draw command, and the texture itself only once it
 * has pixels.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UiDrawList.h"

namespace engine {

void RawImage::Describe(UiDrawCommand& command) const
{
    command.kind = UiDrawCommand::Kind::Image;
    command.uv = _uvRect;
    if (!_texture)
        return;
    command.spriteFile = _texture->path;
    if (_texture->pixels)
        command.sprite = _texture;
}

}
