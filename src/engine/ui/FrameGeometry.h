#pragma once

namespace engine {

// While one lives, every RectTransform answers its rectangle and its map to the screen
// from what it answered before in the same scope: a frame's drawing and hit tests ask
// each object once instead of walking up through all its ancestors for every question.
// Open it only where nothing moves or resizes a RectTransform until it closes. Scopes
// nest; the answers are forgotten when the outermost one closes.
class FrameGeometry final {
public:
    FrameGeometry();
    ~FrameGeometry();
    FrameGeometry(const FrameGeometry&) = delete;
    FrameGeometry& operator=(const FrameGeometry&) = delete;

    static bool Active();
};

}
