#pragma once

#include "engine/SceneChanges.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A texture shown through a uv rectangle (fractions of the texture, from its lower-left
// corner): a part of it, or, with a rectangle larger than 1, the texture repeated (a
// felt, a tiled pattern). Without a texture it is a flat rectangle of the colour.
class RawImage final : public Graphic {
public:
    const std::shared_ptr<const Sprite>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Sprite> texture) { SceneChanges::AssignCanvas(_texture, std::move(texture)); }
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& uv) { SceneChanges::AssignCanvas(_uvRect, uv); }

    void Describe(UiDrawCommand& command) const override;

private:
    std::shared_ptr<const Sprite> _texture;
    Rect _uvRect { 0, 0, 1, 1 };
};

}
