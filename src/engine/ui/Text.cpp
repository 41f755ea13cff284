#include "engine/ui/Text.h"

#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Counts code points, not bytes, so accented names are not measured twice as wide.
size_t Characters(const std::string& text)
{
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}

void Text::Describe(UiDrawCommand& command) const
{
    command.kind = UiDrawCommand::Kind::Text;
    command.text = _text;
    command.alignment = _alignment;
    command.wrap = _wrap;
    // The canvas scales the font size to pixels.
    command.fontSize = _fontSize;
}

LayoutSizes Text::LayoutSizesFor(Axis axis) const
{
    float width = float(Characters(_text)) * _fontSize * CharacterWidth;
    if (axis == Axis::Horizontal)
        return { 0, width, 0 };
    float lines = 1;
    float available = GetRectTransform()->Size().x;
    if (_wrap && available > 0)
        lines = std::max(1.0f, std::ceil(width / available));
    return { 0, lines * _fontSize * LineHeight, 0 };
}

}
