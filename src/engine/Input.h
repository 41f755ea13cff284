#pragma once

#include <cstdint>
#include <map>

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Keyboard keys. A key pressed or released between frames (by the platform keyboard or a
// test) reads as down, or up, during the next frame only, and as held from that frame
// until the frame its release is seen. Devices without a keyboard never press.
class Input final {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();

    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void Reset();

private:
    struct KeyState {
        int64_t downFrame { -1 };
        int64_t upFrame { -1 };
    };
    static inline std::map<KeyCode, KeyState> _keys;
};

}
