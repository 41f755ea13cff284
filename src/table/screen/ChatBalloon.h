#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace qb {

// A seat's speech balloon: pops up with a line and, unless stationary, goes again after
// two seconds. A new line replaces the one shown and restarts the timing.
class ChatBalloon final : public engine::Component {
public:
    static constexpr float PopSeconds = 0.5f;
    static constexpr float HoldSeconds = 2;
    static constexpr float ShrinkSeconds = 0.25f;

    // Scene settings.
    engine::Text* _textMessage { nullptr };

    // The text is shown as it stands: a line from another player is never read as markup.
    void Show(const std::string& message, bool isStationary);
    void Hide();
};

}
