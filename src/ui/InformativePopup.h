#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
}

namespace qb {

// An information overlay: hidden from creation, faded in by Show, faded out and hidden
// again when tapped.
class InformativePopup final : public IStartable {
public:
    static constexpr float FadeDuration = 0.4f;

    void Show();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _tapSubscription.Reset(); }

private:
    engine::Task<> Dismiss();

    engine::Button* _buttonModal { nullptr };
    engine::CanvasGroup* _canvasGroup { nullptr };
    engine::Subscription _tapSubscription;
};

}
