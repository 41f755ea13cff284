#pragma once

#include "engine/SceneChanges.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

#include <memory>

namespace engine {

// Draws a sprite centred on its object's pivot, tinted by the colour, at the sprite's
// size in world units (pixels over pixels per unit) unless a size is set. Without a
// sprite it draws a flat rectangle of the colour (a placeholder).
class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { SceneChanges::Assign(_sprite, std::move(sprite)); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { SceneChanges::Assign(_color, color); }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SceneChanges::Assign(_color.a, alpha); }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { SceneChanges::Assign(_flipX, flip); }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { SceneChanges::Assign(_flipY, flip); }

    // World units; zero means the sprite's own size (one unit square without a sprite).
    Vector2 Size() const;
    void SetSize(Vector2 size) { SceneChanges::Assign(_size, size); }

    void Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const override;
    Rect Bounds() const override;

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color { 1, 1, 1, 1 };
    bool _flipX { false };
    bool _flipY { false };
    Vector2 _size;
};

}
