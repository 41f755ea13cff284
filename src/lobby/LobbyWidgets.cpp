/*
 * Assembles the lobby's basic shapes from engine objects: placed rectangles, colour fills, framed
 * panels, labels, buttons and coins. The larger shapes are stacked from the smaller ones, so a
 * change to Rect, Fill or FramedPanel reaches buttons and coins too. Where shapes overlap, only
 * the bottom one takes pointer hits.
 */
#include "lobby/LobbyWidgets.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

namespace qb {

using engine::Color;
using engine::Vector2;

Color LobbyPalette::SaloonColour(int saloonId)
{
    static constexpr std::array<Color, 4> Colours { Color { 0.12f, 0.52f, 0.3f, 1 }, Color { 0.16f, 0.4f, 0.66f, 1 },
        Color { 0.48f, 0.2f, 0.52f, 1 }, Color { 0.62f, 0.46f, 0.12f, 1 } };
    // Ids start at 1 and indices at 0: id 1 gives 0, id 4 gives 3, while id 0 is held at 0 and id
    // 9 at 3.
    const int index = std::clamp(saloonId - 1, 0, int(Colours.size()) - 1);
    return Colours[size_t(index)];
}

engine::RectTransform* LobbyWidgets::Rect(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size)
{
    auto* rect = engine::RectTransform::CreateObject(name, parent);
    rect->Place(anchor, position, size);
    return rect;
}

engine::RectTransform* LobbyWidgets::Area(const std::string& name, engine::GameObject* parent, Vector2 min, Vector2 max)
{
    auto* rect = engine::RectTransform::CreateObject(name, parent);
    rect->SetAnchors(min, max);
    // With the anchors set to the corners, a zero size delta and position put the edges exactly on
    // them, so the area follows the parent's size.
    rect->SetSizeDelta({ 0, 0 });
    rect->SetAnchoredPosition({ 0, 0 });
    return rect;
}

engine::Image* LobbyWidgets::Fill(engine::RectTransform* rect, Color colour)
{
    // Adds a new Image on each call and does not look for an existing one, so call it once per
    // object.
    auto* image = rect->Owner()->AddComponent<engine::Image>();
    image->SetColor(colour);
    return image;
}

engine::RectTransform* LobbyWidgets::FramedPanel(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size, Color fill, Color border, float borderWidth)
{
    auto* frame = Rect(name, parent, anchor, position, size);
    // The border is no outline: the whole frame is filled with its colour, and the inner panel
    // covers all but a margin of borderWidth.
    Fill(frame, border);
    auto* inner = engine::RectTransform::CreateObject("Inner", frame);
    inner->Stretch(borderWidth);
    // The inner panel lets pointer hits through to the frame, whose own Image stays the target. A
    // caller that wants no hits at all has to switch off the frame's Image as well.
    Fill(inner, fill)->SetRaycastTarget(false);
    return frame;
}

engine::Text* LobbyWidgets::Label(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 position,
    Vector2 size, const std::string& text, float fontSize, Color colour, engine::TextAnchor alignment)
{
    auto* rect = Rect(name, parent, anchor, position, size);
    auto* label = rect->Owner()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetAlignment(alignment);
    // Text lies on top of buttons and would otherwise catch the clicks meant for them.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* LobbyWidgets::Button(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size, const std::string& label, Color colour, float fontSize, Color labelColour)
{
    // The rim is the face colour at 60% and fully opaque: a green of 0.58 becomes 0.348.
    auto* rect = FramedPanel(name, parent, anchor, position, size, colour, { colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1 });
    auto* button = rect->Owner()->AddComponent<engine::Button>();
    // A font size of 0 or less means it follows the height: a button 50 high gets 21.
    Label("Label", rect->Owner(), { 0.5f, 0.5f }, { 0, 0 }, size, label, fontSize > 0 ? fontSize : size.y * 0.42f, labelColour);
    return button;
}

engine::RectTransform* LobbyWidgets::Coin(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, float size, Color colour, const std::string& letter)
{
    // Rim and letter scale with the coin: size 40 gives a rim of 4.8 and a letter of 22.
    auto* coin = FramedPanel(name, parent, anchor, position, { size, size }, colour,
        { colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1 }, size * 0.12f);
    Label("Letter", coin->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { size, size }, letter, size * 0.55f, LobbyPalette::Ink);
    return coin;
}

}
