#pragma once

#include "ui/IStartable.h"

#include <functional>

namespace engine {
class CanvasGroup;
}

namespace qb {

// Hides an element while the interactive tutorial runs, read at each activation.
class HideInTutorial final : public IStartable {
public:
    // Whether the tutorial is running; the tutorial layer, above this one, sets it. Unset: never.
    static inline std::function<bool()> InTutorialModeProvider;

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    engine::CanvasGroup* _canvasGroup { nullptr };
};

}
