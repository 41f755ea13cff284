#pragma once

#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

// The plain building blocks the screens' builders lay out in code: a dimming backdrop,
// panels, labels and buttons with a label, in one restrained palette.
class WidgetFactory final {
public:
    struct Palette {
        static constexpr engine::Color Backdrop { 0, 0, 0, 0.6f };
        static constexpr engine::Color Panel { 0.96f, 0.94f, 0.89f, 1 };
        static constexpr engine::Color Ink { 0.16f, 0.16f, 0.2f, 1 };
        static constexpr engine::Color Accept { 0.18f, 0.55f, 0.34f, 1 };
        static constexpr engine::Color Decline { 0.62f, 0.22f, 0.2f, 1 };
        static constexpr engine::Color Neutral { 0.35f, 0.37f, 0.42f, 1 };
        static constexpr engine::Color Strip { 0.12f, 0.13f, 0.17f, 0.94f };
    };

    // A screen's root object, filling its canvas.
    static engine::RectTransform* ScreenRoot(const std::string& name, engine::GameObject* canvas);
    // A full-size image that dims what is behind and takes the taps meant for it.
    static engine::Image* Backdrop(engine::GameObject* parent, engine::Color colour = Palette::Backdrop);
    static engine::RectTransform* Panel(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, engine::Color colour = Palette::Panel);
    static engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, engine::Color colour = Palette::Ink);
    // A button of a flat colour with a white label as its first text.
    static engine::Button* LabelledButton(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, const std::string& label, engine::Color colour);
    static engine::CanvasGroup* FadeGroup(engine::GameObject* object);
};

}
