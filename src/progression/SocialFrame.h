#pragma once

#include "engine/Math.h"
#include "lobby/LobbyWidgets.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

// The frame every progression and social popup shares: a dimmed backdrop that fades, a
// felt panel with a brass border, a wooden title strip and a close button.
struct SocialFrame {
    engine::RectTransform* root { nullptr };
    engine::CanvasGroup* background { nullptr };
    engine::RectTransform* panel { nullptr };
    engine::CanvasGroup* content { nullptr };
    engine::Text* title { nullptr };
    engine::Button* close { nullptr };

    static SocialFrame Build(const std::string& name, engine::GameObject* canvas, engine::Vector2 size, const std::string& title);
};

}
