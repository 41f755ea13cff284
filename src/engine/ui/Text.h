#pragma once

#include "engine/SceneChanges.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

// A label. The renderer wraps it at the rectangle's width when Wrap is set; headless,
// its preferred size for layouts is estimated from the font size.
class Text : public Graphic {
public:
    Text() { SetColor({ 0.2f, 0.2f, 0.2f, 1 }); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { SceneChanges::AssignCanvas(_text, std::move(text)); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { SceneChanges::AssignCanvas(_fontSize, size); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { SceneChanges::AssignCanvas(_alignment, alignment); }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { SceneChanges::AssignCanvas(_wrap, wrap); }

    void Describe(UiDrawCommand& command) const override;
    LayoutSizes LayoutSizesFor(Axis axis) const override;

    // Approximate advance of one character and height of one line, in font sizes.
    static constexpr float CharacterWidth = 0.55f;
    static constexpr float LineHeight = 1.2f;

private:
    std::string _text;
    float _fontSize { 32 };
    TextAnchor _alignment { TextAnchor::UpperLeft };
    bool _wrap { true };
};

}
