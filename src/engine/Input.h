#pragma once

#include <cstdint>
#include <map>

namespace engine {

enum class KeyCode { E, T };

// Keyboard key presses. A press delivered between frames (by a platform keyboard or a
// test) reads as down during the next frame only. Devices without a keyboard never press.
class Input final {
public:
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
    static void Reset();

private:
    static inline std::map<KeyCode, int64_t> _pressedInFrame;
};

}
