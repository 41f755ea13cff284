#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class RectTransform;
}

namespace qb {

// The side menu that slides in from the header: leave, shop, settings, questions and,
// for administrators, the test screen. It listens for its whole life.
class TableMenu final : public IStartable {
public:
    static inline engine::Event<> OnLeaveSelected;

    // Scene settings.
    engine::Handle<engine::RectTransform> _mainContainer;
    engine::Handle<engine::Button> _modalButton;
    float _containerWidth { 0 };
    engine::Handle<engine::Button> _buttonClose;
    float _hideShowDuration { 0.5f };
    engine::Handle<engine::Button> _buttonLeave;
    engine::Handle<engine::Button> _buttonShop;
    engine::Handle<engine::Button> _buttonSettings;
    engine::Handle<engine::Button> _buttonDebug;
    engine::Handle<engine::Button> _buttonFaq;

    void Show();
    void Hide(float duration);
    bool IsOpen() const { return _isOpen; }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void OnDestroy() override { _subscriptions.Reset(); }

private:
    void OnClick(engine::Button* button, std::function<void()> action);

    float _hiddenX { 0 };
    bool _isOpen { false };
    engine::SubscriptionSet _subscriptions;
};

}
