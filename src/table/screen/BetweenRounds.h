#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Text;
}

namespace qb {

// A small 3-2-1 countdown on a text, each number pulsing once; the text is cleared when
// it ends.
class BetweenRounds final : public engine::Component {
public:
    static constexpr int CountdownTimeSeconds = 3;
    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseSeconds = 0.4f;

    // Scene settings.
    engine::Handle<engine::Text> _textCountdown;

    engine::Task<> StartCountdown();
    int Count() const { return _count; }

private:
    int _count { 0 };
};

}
