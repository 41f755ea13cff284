#pragma once

#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
}

namespace qb {

// Hides an element while the interactive tutorial runs, read at each activation. A
// hidden element also lets taps through: an invisible button must not answer them.
class HideInTutorial final : public IStartable {
protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    engine::CanvasGroup* _canvasGroup { nullptr };
    bool _blocksRaycasts { true };
};

}
