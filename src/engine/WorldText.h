#pragma once

#include "engine/SceneChanges.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

// A label in the world (a stock pile's count): plain text in a box of Size world
// units centred on the object, FontSize world units high, turned with the object
// about z. Server text shown here is never read as markup.
class WorldText final : public Renderer {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { SceneChanges::Assign(_text, std::move(text)); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { SceneChanges::Assign(_fontSize, size); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { SceneChanges::Assign(_color, color); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { SceneChanges::Assign(_alignment, alignment); }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { SceneChanges::Assign(_size, size); }

    void Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const override;
    Rect Bounds() const override;

private:
    std::string _text;
    float _fontSize { 0.5f };
    Color _color { 1, 1, 1, 1 };
    TextAnchor _alignment { TextAnchor::MiddleCenter };
    Vector2 _size { 2, 1 };
};

}
