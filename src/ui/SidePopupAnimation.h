#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}

namespace qb {

class View;

// A side panel that slides in over a fading backdrop on every activation and slides out
// on request, then hides its screen. Both kinds enter from the left, one panel width
// left of the resting point, taken once at the start moment.
class SidePopupAnimation : public IStartable {
public:
    // Scene settings, set by the screen's builder.
    engine::Button* buttonModal { nullptr };
    engine::Button* buttonClose { nullptr };
    engine::CanvasGroup* background { nullptr };
    engine::RectTransform* content { nullptr };
    View* view { nullptr };

    void AnimateShow();
    // Ends after the screen's View::Hide.
    engine::Task<> AnimateHide();
    void OnClickClose();

    engine::Vector3 HiddenPosition() const { return _hiddenTransformPosition; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override { AnimateShow(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _buttonSubscriptions.Reset(); }

private:
    engine::Vector3 _initialTransformPosition;
    engine::Vector3 _hiddenTransformPosition;
    engine::SubscriptionSet _buttonSubscriptions;
};

class LeftPopupAnimation final : public SidePopupAnimation {};
class RightPopupAnimation final : public SidePopupAnimation {};

}
