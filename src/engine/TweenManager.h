#pragma once

namespace engine {

// Advances every live tween and sequence by this frame's game or real time.
class TweenManager final {
public:
    static void Tick();
    static void Reset();
};

}
