#pragma once

namespace engine {
class Button;
class RectTransform;
}

namespace qb {

class TimerExtensions final {
public:
    // Makes the button non-interactable now and interactable again after the given whole
    // seconds of game time. The caller does not wait; a button destroyed meanwhile is left alone.
    static void DelayedInteractableIn(engine::Button* button, int seconds);
};

class TransformExtensions final {
public:
    // Lays out the rectangle and its children now rather than at the end of the frame.
    static void RebuildLayout(engine::RectTransform* rect);
};

}
