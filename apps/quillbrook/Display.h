#pragma once

#include <memory>
#include <optional>
#include <string>

namespace qb {

// How the client shows its frames. With a screenshot file it renders the last frame
// offscreen and writes it as PNG when the run ends; otherwise, where a display exists
// (DISPLAY or WAYLAND_DISPLAY), it opens a window that shows every frame and feeds the
// mouse and keyboard to the UI; otherwise it runs headless.
class Display final {
public:
    explicit Display(std::optional<std::string> screenshotFile);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Writes the screenshot, if one was asked for. False when it could not be written.
    bool Finish();

    static bool DesktopAvailable();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}
