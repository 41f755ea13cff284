#pragma once

#include "engine/SceneChanges.h"
#include "engine/ui/Rect.h"

namespace engine {

// The device screen in pixels, origin at the lower left. Tests and the renderer set it;
// the safe area is the part not covered by cut-outs and rounded corners.
class Screen final {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static Rect SafeArea() { return _safeArea; }

    // Also resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area) { SceneChanges::Assign(_safeArea, area); }
    static void Reset() { SetSize(DefaultWidth, DefaultHeight); }

    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;

private:
    static inline int _width { DefaultWidth };
    static inline int _height { DefaultHeight };
    static inline Rect _safeArea { 0, 0, float(DefaultWidth), float(DefaultHeight) };
};

inline void Screen::SetSize(int width, int height)
{
    SceneChanges::Assign(_width, width < 1 ? 1 : width);
    SceneChanges::Assign(_height, height < 1 ? 1 : height);
    SceneChanges::Assign(_safeArea, Rect { 0, 0, float(_width), float(_height) });
}

}
