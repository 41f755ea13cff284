#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"

#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}

namespace qb {

// The pop-in and pop-out of a dialog panel over a dimming backdrop. The pop-in plays on
// every activation; the pop-out deactivates the panel's own object, without the
// navigator: no View::OnViewHidden is raised.
class PanelAnimation final : public engine::Component {
public:
    // Scene settings, set by the dialog's builder.
    engine::CanvasGroup* _modal { nullptr };
    engine::RectTransform* _content { nullptr };
    float _modalFadeDuration { 1 };
    float _contentScaleDuration { 0.5f };
    float _contentScaleDelay { 0 };
    float _hideDuration { 0.5f };
    std::vector<engine::Button*> _closeButtons;

    // Ends once the object has been deactivated.
    engine::Task<> Hide(float delay = 0);
    void OnClickClose();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionSet _buttonSubscriptions;
};

}
