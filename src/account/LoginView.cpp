#include "account/LoginView.h"

#include "account/LoginManager.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"

namespace qb {

using engine::Debug;

void LoginView::Initialize() { Debug::Log("Initialized..."); }

void LoginView::Start()
{
    if (loading)
        loading->SetActive(false);
    SetIsStarted(true);
    if (auto* user = UserManager::Instance())
        user->Init();
    OnAddedToScene();
}

void LoginView::OnEnable()
{
    _subscriptions += NetworkManager::OnConnected.Subscribe([this] { OnConnectedToServer(); });
    _subscriptions += NetworkManager::OnConnectionRestored.Subscribe([this] { OnConnectionRestored(); });
    _subscriptions += LoginManager::OnFacebookInfoReady.Subscribe([this] { OnFacebookInfoReady(); });
    if (IsStarted())
        OnAddedToScene();
}

void LoginView::OnDisable() { _subscriptions.Reset(); }

void LoginView::OnDestroy() { _destroyed.Cancel(); }

void LoginView::OnAddedToScene()
{
    if (testUserPrompt)
        testUserPrompt->SetActive(false);
    auto* login = LoginManager::Instance();
    if (login && login->SwitchedAccount) {
        login->SwitchedAccount = false;
        Debug::Log("⚡ LoginView ContinueAuth due switched account");
        StartContinueAuth();
    }
}

void LoginView::OnFacebookInfoReady()
{
    Debug::Log("## LoginView OnFacebookInfoReady");
    StartContinueAuth();
}

void LoginView::StartContinueAuth()
{
    // One sign-in at a time: a continuation while another waits is merged into it (the
    // waiting one reads the services when its wait ends), and LoginManager refuses a
    // path while one is connecting or the account is authorized.
    if (_isContinuingAuth) {
        Debug::Log("⚡ LoginView ContinueAuth already waiting");
        return;
    }
    _isContinuingAuth = true;
    engine::FireAndForget(ContinueAuth(_destroyed.Token()), "ContinueAuth");
}

engine::Task<> LoginView::ContinueAuth(engine::CancellationToken token)
{
    co_await engine::DelayRealtime(ContinueAuthDelay, token);
    _isContinuingAuth = false;
    auto* login = LoginManager::Instance();
    if (!login)
        co_return;
    if (login->SignedInWithFacebook())
        login->TryFacebookAuth();
    else if (login->SignedInWithFirebase)
        login->TryFirebaseAuth();
    else
        login->TryGuestAuth();
}

void LoginView::OnConnectedToServer()
{
    Debug::Log("⚡ OnConnectedToServer");
    UserServices::CheckDeviceUser();
}

void LoginView::OnConnectionRestored() { UserServices::CheckDeviceUser(); }

}
