#pragma once

#include "engine/Event.h"
#include "ui/View.h"

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

// Shown when the connection is gone for good: it says why and offers a restart, which
// resets the session and shows the login screen. Nothing closes it on its own.
class DisconnectedView final : public View {
public:
    static constexpr const char* OtherDeviceText
        = "You've been disconnected from the servers because you've initiated a session on another device.";
    static constexpr const char* GenericText
        = "It seems that you are disconnected from our servers. You can restart the app by clicking the button below!";
    // Shown when there was no shutdown: no connection could be made at all.
    static constexpr const char* LayoutText
        = "We could not reach our servers. Please check your connection, then restart the app with the button below.";

    // Scene references, set by the builder.
    engine::Button* buttonRestart { nullptr };
    engine::Text* textMessage { nullptr };

    void Initialize() override {}
    void Reopened() override {}

    void OnClickRestart();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _restartSubscription.Reset(); }

private:
    void SetUp();

    engine::Subscription _restartSubscription;
};

DisconnectedView* BuildDisconnectedView(engine::GameObject* canvas);

}
