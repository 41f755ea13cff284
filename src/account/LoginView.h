#pragma once

#include "account/LoginIntroAnimation.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/View.h"

namespace qb {

// The first screen of every run and the one every restart returns to: starts the
// sign-in services, waits for the social-network check, picks the sign-in path and,
// once connected, sends the device check that starts the server handshake.
class LoginView final : public View {
public:
    static constexpr double ContinueAuthDelay = 2.0; // seconds

    // Builds the screen's objects under the page canvas; the caller registers it.
    static LoginView* Create(engine::GameObject* pageCanvas);

    void Initialize() override;
    void Reopened() override {}

    // Scene references.
    engine::Handle<engine::Button> btnFacebookLogin;
    engine::Handle<engine::Button> btnGuest;
    engine::Handle<engine::Button> btnAppleLogin;
    engine::Handle<engine::Button> btnEmailLogin;
    engine::Handle<engine::Button> btnTestLogin;
    engine::Handle<engine::GameObject> testUserPrompt;
    engine::Handle<engine::Text> textHostEnvironment;
    engine::Handle<engine::Text> textLoading;
    engine::Handle<engine::GameObject> loading;

    // True while a sign-in continuation is waiting to pick its path.
    bool IsContinuingAuth() const { return _isContinuingAuth; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAddedToScene();
    void ShowHostEnvironment();
    void OnClickHostEnvironment();
    void OnFacebookInfoReady();
    void OnConnectedToServer();
    void ShowTestUserPrompt(bool shown);
    void StartContinueAuth();
    engine::Task<> ContinueAuth(engine::CancellationToken token);

    engine::Handle<engine::Button> _buttonHostEnvironment;
    engine::Handle<engine::Button> _buttonCloseTestUsers;
    engine::Handle<LoginIntroAnimation> _loginIntroAnimation;
    engine::SubscriptionSet _subscriptions;
    engine::CancellationTokenSource _destroyed;
    bool _isContinuingAuth { false };
};

}
