#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}

namespace qb {

class View;

// The standard entrance and exit of a full screen: the background fades, then the title
// pops and the content fades in; the exit plays it backwards and may hide the screen.
// Each animated part may be absent.
class ViewAnimation final : public IStartable {
public:
    // Scene settings, set by the screen's builder.
    engine::CanvasGroup* background { nullptr };
    engine::RectTransform* title { nullptr };
    engine::CanvasGroup* content { nullptr };
    std::vector<engine::Button*> closeButtons;
    bool manualStart { false };

    engine::Event<> OnShowAnimationEnded;
    engine::Event<> OnHideAnimationEnded;

    void AnimateShow();
    // Ends after OnHideAnimationEnded and, when asked, after the screen's View::Hide.
    engine::Task<> AnimateHide(bool closeViewAfterAnimation);
    void OnClickClose();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    View* _view { nullptr };
    engine::SubscriptionSet _buttonSubscriptions;
};

}
