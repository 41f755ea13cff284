#pragma once

#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

// The lobby's look: a card room's felt, wood and brass, and the few shapes its
// builders put together.
struct LobbyPalette {
    static constexpr engine::Color Felt { 0.05f, 0.29f, 0.18f, 1 };
    static constexpr engine::Color FeltDark { 0.03f, 0.19f, 0.12f, 1 };
    static constexpr engine::Color FeltLight { 0.09f, 0.38f, 0.24f, 1 };
    static constexpr engine::Color Wood { 0.27f, 0.15f, 0.08f, 1 };
    static constexpr engine::Color WoodLight { 0.42f, 0.25f, 0.12f, 1 };
    static constexpr engine::Color Gold { 0.96f, 0.78f, 0.32f, 1 };
    static constexpr engine::Color Cream { 0.98f, 0.95f, 0.87f, 1 };
    static constexpr engine::Color Ink { 0.13f, 0.12f, 0.14f, 1 };
    static constexpr engine::Color Muted { 0.62f, 0.66f, 0.62f, 1 };
    static constexpr engine::Color Play { 0.16f, 0.58f, 0.32f, 1 };
    static constexpr engine::Color Red { 0.72f, 0.16f, 0.16f, 1 };
    static constexpr engine::Color Gem { 0.36f, 0.62f, 0.95f, 1 };
    static constexpr engine::Color Shade { 0, 0, 0, 0.55f };
    static constexpr engine::Color Locked { 0.2f, 0.22f, 0.22f, 0.9f };

    // One colour per saloon id, from 1; an id outside the table takes the nearest end.
    static engine::Color SaloonColour(int saloonId);
};

class LobbyWidgets final {
public:
    static engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size);
    // A fill of the parent between two anchor corners.
    static engine::RectTransform* Area(const std::string& name, engine::GameObject* parent, engine::Vector2 min,
        engine::Vector2 max);
    static engine::Image* Fill(engine::RectTransform* rect, engine::Color colour);
    // A panel with a border of another colour around it.
    static engine::RectTransform* FramedPanel(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, engine::Color fill, engine::Color border, float borderWidth = 3);
    static engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
        engine::Color colour = LobbyPalette::Cream, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    static engine::Button* Button(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, const std::string& label, engine::Color colour,
        float fontSize = 0, engine::Color labelColour = LobbyPalette::Cream);
    // A round-looking coin: a gold square with a darker rim and a letter.
    static engine::RectTransform* Coin(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, float size, engine::Color colour, const std::string& letter);
};

}
