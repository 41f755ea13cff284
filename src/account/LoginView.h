#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "ui/View.h"

namespace qb {

// The first screen of every run and the one every restart returns to: starts the
// sign-in services, waits for the social-network check, picks the sign-in path and,
// once connected, sends the device check that starts the server handshake.
class LoginView final : public View {
public:
    static constexpr double ContinueAuthDelay = 2.0; // seconds

    void Initialize() override;
    void Reopened() override {}

    // Scene references.
    engine::Handle<engine::GameObject> loading;
    engine::Handle<engine::GameObject> testUserPrompt;

    // True while a sign-in continuation is waiting to pick its path.
    bool IsContinuingAuth() const { return _isContinuingAuth; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAddedToScene();
    void OnFacebookInfoReady();
    void OnConnectedToServer();
    void OnConnectionRestored();
    void StartContinueAuth();
    engine::Task<> ContinueAuth(engine::CancellationToken token);

    engine::SubscriptionSet _subscriptions;
    engine::CancellationTokenSource _destroyed;
    bool _isContinuingAuth { false };
};

}
