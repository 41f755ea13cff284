/*
 * Declares an icon that hides itself below a minimum count and caps the number it displays.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}

namespace qb {

// The win-streak flame: shown from a streak of 2, with a tooltip on a tap.
class StreakIcon final : public IStartable {
public:
    static constexpr int MinimumShown = 2;
    // Caps the text alone: a count of 120 keeps the icon shown and reads 99.
    static constexpr int MaximumShown = 99;

    engine::CanvasGroup* canvasTooltip { nullptr };

    void SetCount(int value);
    void OnClickStreak();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    // Static, so the task holds no pointer to an icon that may be destroyed while it waits.
    static engine::Task<> ShowTooltip(engine::Handle<engine::CanvasGroup> tooltip);

    engine::Text* _textStreak { nullptr };
    engine::Button* _button { nullptr };
    engine::Subscription _click;
};

}
