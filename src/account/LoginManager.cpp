/*
 * Finds the device user by checking Firebase first and Facebook second, then connects the client
 * to the server. Init starts the chain, and each service reply triggers the next step: Firebase
 * user, its token, the Facebook SDK, profile, friends, and last the published session. The
 * TryFacebookAuth, TryFirebaseAuth and TryGuestAuth paths hand what was gathered to UserManager
 * and share one connect loop. Apple sign-in is a side path that yields a Firebase user and token,
 * then asks for a link. Progress goes out through the state setters and static events.
 */
#include "account/LoginManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/Time.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"
#include "platform/Digest.h"
#include "ui/ViewManager.h"

#include <stdexcept>

namespace qb {

using engine::Debug;

namespace {

// Runs the call on the next frame, behind the outside services' answers already due then.
engine::Task<> CallNextFrame(std::function<void()> call)
{
    // The call is a by-value parameter, so the coroutine frame owns it across this wait; a
    // reference could dangle by the time the next frame comes.
    co_await engine::NextFrame();
    call();
}

}

template <typename F> auto LoginManager::Guarded(F callback)
{
    // The lambda holds only a weak pointer to _alive, which dies with the manager, so a pending
    // reply neither keeps the manager alive nor reaches a destroyed one. This is what lets the
    // callbacks capture a plain this.
    return [alive = std::weak_ptr<bool>(_alive), callback = std::move(callback)](auto&&... args) {
        if (!alive.expired())
            callback(std::forward<decltype(args)>(args)...);
    };
}

void LoginManager::SetCurrentLoginState(LoginState state)
{
    // The state is stored before the event is raised, because the event carries no value and
    // listeners have to read CurrentLoginState. Setting the same state again still raises it.
    _currentLoginState = state;
    Debug::Log("⚡ _currentLoginState = " + std::string(LoginStateName(state)));
    OnLoginStateUpdated.Raise();
}

void LoginManager::SetCurrentFacebookSessionData(std::optional<FacebookSessionData> session)
{
    // The old session is kept aside so that the new one is already in place when an event goes
    // out. None to A raises Came, A to none raises Lost, and A to B raises Changed. A to A with a
    // fresh token or name raises nothing, since only Uid is compared.
    auto previous = std::move(_currentFacebookSessionData);
    _currentFacebookSessionData = std::move(session);
    if (!previous && _currentFacebookSessionData)
        OnFacebookSessionCame.Raise();
    else if (previous && !_currentFacebookSessionData)
        OnFacebookSessionLost.Raise();
    else if (previous && _currentFacebookSessionData && previous->Uid != _currentFacebookSessionData->Uid)
        OnFacebookSessionChanged.Raise();
}

void LoginManager::SetIsLoggingInWithFacebook(bool value)
{
    _isLoggingInWithFacebook = value;
    OnLoggingWithFacebookUpdated.Raise(value);
}

void LoginManager::SetIsLoggingInWithApple(bool value)
{
    _isLoggingInWithApple = value;
    OnLoggingWithAppleUpdated.Raise(value);
}

bool LoginManager::HasFacebookAccessToken() const
{
    return _currentFacebookSessionData && _currentFacebookSessionData->AccessToken
        && !_currentFacebookSessionData->AccessToken->TokenString.empty();
}

nlohmann::ordered_json LoginManager::FirebaseSessionData() const
{
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // value() throws on an empty optional, so a missing part ends the filling early instead of
    // failing the caller. With no user the result is {}; with a user but no token it holds
    // fire_uid alone.
    try {
        data["fire_uid"] = FirebaseUserData.value().UserId;
        data["fire_token"] = FirebaseToken.value();
    } catch (const std::exception& error) {
        Debug::LogException(error, "Error at forming firebase session data");
    }
    return data;
}

void LoginManager::Init()
{
    InitAppleSignIn();
    InitFirebaseAuth();
}

void LoginManager::InitAppleSignIn()
{
    if (_isAppleSignInInitialized)
        return;
    // Set before the support test, so an unsupported platform is asked only once. There
    // _appleAuthManager stays null, which the Apple methods and Update test for.
    _isAppleSignInInitialized = true;
    auto& apple = platform::AppleSignIn::Current();
    if (apple.IsCurrentPlatformSupported())
        _appleAuthManager = apple.CreateManager();
}

void LoginManager::InitFirebaseAuth()
{
    if (_isFirebaseInitialized)
        return;
    _isFirebaseInitialized = true;
    SetCurrentLoginState(LoginState::CheckingFirebase);
    // The service pointer has to be set before subscribing, because the state handler dereferences
    // it. The subscription in turn precedes the first check, so a change after that check is not
    // missed.
    _firebaseAuth = &platform::IdentityService::Current();
    _firebaseStateChanged = _firebaseAuth->SubscribeStateChanged(Guarded([this] { OnFirebaseAuthStateChanged(); }));
    CheckFirebaseUserOnStart();
}

void LoginManager::CheckFirebaseUserOnStart()
{
    Debug::Log("⚡ CheckFirebaseUserOnStart");
    auto user = _firebaseAuth->CurrentUser();
    if (user && user->IsValid) {
        Debug::Log("⚡ CheckFirebaseUserOnStart found a signed-in user");
        // Recording the user here also makes a later notification about the same user a no-op in
        // OnFirebaseAuthStateChanged, so the Facebook check is not started twice for it.
        FirebaseUserData = user;
        SignedInWithFirebase = true;
        // The Facebook check waits for the token reply, and it runs even when the token is
        // missing: a failed token costs the Firebase session but does not stop the chain.
        GetFirebaseToken([this](std::optional<std::string> token) {
            FirebaseToken = std::move(token);
            InitFacebookAuth();
        });
        return;
    }
    Debug::Log("⚡ CheckFirebaseUserOnStart signed out");
    FirebaseUserData.reset();
    FirebaseToken.reset();
    SignedInWithFirebase = false;
    InitFacebookAuth();
}

void LoginManager::GetFirebaseToken(std::function<void(std::optional<std::string>)> callback)
{
    // The caller's callback runs only inside this guarded reply, so callers can capture this
    // without wrapping it themselves. Canceled and faulted replies give nullopt, which keeps the
    // chain moving; only a completed one passes on a token.
    _firebaseAuth->GetIdToken(false, Guarded([this, callback](const platform::IdentityTokenResult& result) {
        switch (result.Status) {
        case platform::ServiceTaskStatus::Canceled:
            Debug::LogError("TokenAsync was canceled.");
            FirebaseToken.reset();
            callback(std::nullopt);
            break;
        case platform::ServiceTaskStatus::Faulted:
            Debug::LogError("TokenAsync was faulted.");
            FirebaseToken.reset();
            callback(std::nullopt);
            break;
        case platform::ServiceTaskStatus::Completed:
            Debug::Log("⚡ Firebase token arrived");
            callback(result.Token);
            break;
        }
    }));
}

void LoginManager::InitFacebookAuth()
{
    Debug::Log("⚡ InitFacebookAuth");
    InitFacebook();
}

void LoginManager::InitFacebook()
{
    Debug::LogWarning("Initializing facebook SDK");
    SetCurrentLoginState(LoginState::CheckingFacebook);
    auto& social = platform::SocialNetwork::Current();
    // An SDK that is already up needs no second initialisation, so a re-check after a Firebase
    // change goes straight to the current access token. The null result marks a check that no
    // login dialog preceded.
    if (social.IsInitialized()) {
        social.ActivateApp();
        OnFacebookAuthCallback(nullptr);
        return;
    }
    // A second request while the SDK is still initialising is dropped: the pending
    // initialisation ends in the same check.
    if (_isFacebookInitPending)
        return;
    _isFacebookInitPending = true;
    // The second callback stops game time while the SDK hides the game and restores it to 1 when
    // the game is shown again.
    social.Init(Guarded([this] { InitCallback(); }),
        Guarded([](bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1 : 0); }));
}

void LoginManager::InitCallback()
{
    _isFacebookInitPending = false;
    auto& social = platform::SocialNetwork::Current();
    if (!social.IsInitialized()) {
        // Without the SDK the device user has no social session: carry on as such, so
        // the login screen is not left waiting for a check that never ends.
        Debug::LogError("Failed to Initialize the Facebook SDK");
        FacebookCheckEnded(LoginState::LoggedOut);
        return;
    }
    // The token the SDK already holds is checked first; the status request follows a frame later
    // and can start a second assembly. If both end with the same Uid, the second raises no session
    // event.
    social.ActivateApp();
    OnFacebookAuthCallback(nullptr);
    Debug::Log("RetrieveAndroid main thread enqueue");
    CallRetrieveAndroidStatus();
}

void LoginManager::CallRetrieveAndroidStatus()
{
    // Guarded is used twice because there are two waits, one for the next frame and one for the
    // service reply, and the manager may be gone after either.
    engine::FireAndForget(CallNextFrame(Guarded([this] {
        Debug::Log("RetrieveAndroid call");
        platform::SocialNetwork::Current().RetrieveLoginStatus(
            Guarded([this](const platform::SocialLoginStatus& status) { AndroidLoginStatusCallback(status); }));
    })), "RetrieveAndroid");
}

void LoginManager::AndroidLoginStatusCallback(const platform::SocialLoginStatus& status)
{
    Debug::Log("RetrieveAndroid callback result");
    if (!status.Error.empty()) {
        Debug::LogError("Error: " + status.Error);
        return;
    }
    // This path only adds a session. A failure leaves the login state and the current session
    // alone, and the token test makes the dereference below valid.
    if (status.Failed || !status.AccessToken) {
        Debug::Log("RetrieveAndroid Failure: Access Token could not be retrieved");
        return;
    }
    Debug::Log("AndroidLoginStatusCallback Success");
    StartAssemblingSession(*status.AccessToken);
}

void LoginManager::OnFacebookAuthCallback(const platform::SocialLoginResult* result)
{
    auto& social = platform::SocialNetwork::Current();
    // Success is judged by what the SDK holds now, not by the result argument, so the start check
    // and the login dialog share this code. The result only supplies an error text for the log.
    auto token = social.CurrentAccessToken();
    if (social.IsLoggedIn() && token) {
        Debug::Log("FB.IsLoggedIn = true");
        StartAssemblingSession(*token);
        return;
    }
    Debug::Log("FB.IsLoggedIn = false");
    Debug::Log("User cancelled login");
    // A cancelled dialog, a failed one and a start without a session all end here. The session is
    // cleared before OnFacebookInfoReady, so its listeners do not read the old one.
    SetCurrentLoginState(LoginState::LoggedOut);
    SetCurrentFacebookSessionData(std::nullopt);
    OnFacebookInfoReady.Raise();
    SetIsLoggingInWithFacebook(false);
    if (result && !result->Error.empty()) {
        Debug::LogError("Facebook login error");
        Debug::LogError(result->Error);
    }
}

void LoginManager::StartAssemblingSession(const platform::SocialAccessToken& token)
{
    // The session is built in a draft, with name and email still empty, and published only after
    // the friends reply. Until then CurrentFacebookSessionData keeps its earlier value. A new
    // start replaces the draft.
    _tempFacebookSessionData = FacebookSessionData { token.UserId, std::nullopt, std::nullopt, token };
    Debug::Log("Permissions");
    for (const auto& permission : token.Permissions)
        Debug::Log(permission);
    GetFacebookProfile();
}

void LoginManager::GetFacebookProfile()
{
    SetCurrentLoginState(LoginState::GettingFacebookProfile);
    platform::SocialNetwork::Current().GraphGet("/me?fields=name,email",
        Guarded([this](const platform::SocialGraphResult& result) { OnGetFbProfile(result); }));
}

void LoginManager::OnGetFbProfile(const platform::SocialGraphResult& result)
{
    SetCurrentLoginState(LoginState::FacebookProfileFetched);
    // The raw reply holds the user's id and e-mail, which never go to the log.
    Debug::Log("OnGetFbProfile reply received");
    if (!result.Error.empty()) {
        Debug::LogError("Error at OnGetFbProfile");
        Debug::LogError(result.Error);
        FacebookCheckEnded(LoginState::LoggedOut);
        return;
    }
    // The contains test must come first, since operator[] on a const json object has undefined
    // behaviour for an absent key. A missing or non-string field, such as an email the user did
    // not share, becomes nullopt and the check goes on.
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (result.Result.contains(key) && result.Result[key].is_string())
            return result.Result[key].get<std::string>();
        return std::nullopt;
    };
    if (_tempFacebookSessionData) {
        _tempFacebookSessionData->Name = text("name");
        _tempFacebookSessionData->Email = text("email");
    }
    OnFacebookProfileFetched.Raise();
    GetFacebookFriends();
}

void LoginManager::GetFacebookFriends()
{
    SetCurrentLoginState(LoginState::GettingFacebookFriends);
    platform::SocialNetwork::Current().GraphGet("/me/friends?fields=id,name",
        Guarded([this](const platform::SocialGraphResult& result) { OnGetFacebookFriends(result); }));
}

void LoginManager::OnGetFacebookFriends(const platform::SocialGraphResult& result)
{
    // A friends reply that cannot be read ends the check like a profile error does:
    // without a session, but with the login screen told, so sign-in goes on.
    std::vector<FacebookFriendData> friends;
    // at() and get() throw on a missing key or a wrong type, so one bad entry rejects the whole
    // reply. The list is built in a local, which leaves FacebookFriendList untouched in that case.
    try {
        if (!result.Error.empty())
            throw std::runtime_error(result.Error);
        for (const auto& element : result.Result.at("data"))
            friends.emplace_back(element.at("name").get<std::string>(), element.at("id").get<std::string>());
    } catch (const std::exception& error) {
        Debug::LogException(error, "Error at OnGetFacebookFriends");
        FacebookCheckEnded(LoginState::LoggedOut);
        return;
    }
    FacebookFriendList = std::move(friends);
    // The session is published before the check is reported as ended, so listeners of
    // FacebookReady and OnFacebookInfoReady find it in place.
    SetCurrentFacebookSessionData(_tempFacebookSessionData);
    FacebookCheckEnded(LoginState::FacebookReady);
}

void LoginManager::FacebookCheckEnded(LoginState state)
{
    // Shared end of the profile and friends steps and of a failed SDK start. The logging-in event
    // is raised with false even if no login had been started, as in the check at start.
    SetCurrentLoginState(state);
    OnFacebookInfoReady.Raise();
    SetIsLoggingInWithFacebook(false);
}

void LoginManager::LoginWithFacebook()
{
    // The flag stays up through the dialog and the profile and friends requests. It is lowered in
    // OnFacebookAuthCallback when there is no login, otherwise in FacebookCheckEnded.
    SetIsLoggingInWithFacebook(true);
    platform::SocialNetwork::Current().LogInWithReadPermissions(FbLoginPermissions,
        Guarded([this](const platform::SocialLoginResult& result) { OnFacebookAuthCallback(&result); }));
}

void LoginManager::OnFirebaseAuthStateChanged()
{
    Debug::Log("⚡ OnFirebaseAuthChanged");
    auto current = _firebaseAuth->CurrentUser();
    // Two absent users count as the same, so a repeated signed-out notice does nothing. A held
    // user with no current one is a sign-out, and a differing UserId is a new sign-in that needs
    // its own token.
    bool sameUser = (current && FirebaseUserData && current->UserId == FirebaseUserData->UserId)
        || (!current && !FirebaseUserData);
    if (sameUser) {
        Debug::Log("⚡ Same user came on OnFirebaseAuthChanged");
        return;
    }
    if (!current || !current->IsValid) {
        if (FirebaseUserData)
            Debug::Log("⚡ Signed out from firebase");
        SignedOutFromFirebase();
        return;
    }
    FirebaseUserData = current;
    Debug::Log("⚡ Signed in with firebase, provider = " + current->ProviderId);
    Debug::Log("⚡ DisplayName = " + current->DisplayName);
    SignedInWithFirebase = true;
    Debug::Log("⚡ Checking token async OnFirebaseAuthChanged start");
    SetCurrentLoginState(LoginState::ObtainingFirebaseToken);
    GetFirebaseToken([this](std::optional<std::string> token) {
        FirebaseToken = std::move(token);
        OnFirebaseAuthReady();
    });
    Debug::Log("⚡ Checking token async OnFirebaseAuthChanged end");
}

void LoginManager::SignedOutFromFirebase()
{
    Debug::Log("⚡ SignedOutFromFirebase");
    FirebaseToken.reset();
    FirebaseUserData.reset();
    SignedInWithFirebase = false;
    // LoggedOut is passed through only briefly: OnFirebaseAuthReady moves on to FirebaseReady and
    // then to the Facebook check, so listeners see several states in a row.
    SetCurrentLoginState(LoginState::LoggedOut);
    OnFirebaseAuthReady();
}

void LoginManager::OnFirebaseAuthReady()
{
    Debug::Log("⚡ OnFirebaseAuthReady provider = " + (FirebaseUserData ? FirebaseUserData->ProviderId : std::string()));
    // FirebaseReady means that the Firebase step is over, not that a user was found; a sign-out
    // and a failed token request come through here too.
    SetCurrentLoginState(LoginState::FirebaseReady);
    InitFacebookAuth();
}

bool LoginManager::IsSigningIn() const
{
    // Covers the sign-in from end to end: the loop flag while connecting, the network's own state
    // once a connection has come up, and IsAuthorized after that.
    if (_isConnectingToServer || NetworkOwnsTheSession())
        return true;
    auto* user = UserManager::Instance();
    return user && user->IsAuthorized;
}

bool LoginManager::NetworkOwnsTheSession()
{
    // Once a connection has come up, its handshake, the reconnect screen or the
    // disconnected state carry the sign-in on; this loop must not connect beside them.
    auto* network = NetworkManager::Instance();
    return network && (network->IsConnectedOnce() || network->IsShutdown());
}

void LoginManager::RestartSignIn()
{
    Debug::Log("⚡ RestartSignIn");
    // The old connection is closed first, because the loop ends at once when it finds a connected
    // socket. RefuseSecondSignIn is not asked here, as it would turn down the very sign-in being
    // replaced.
    if (auto* network = NetworkManager::Instance())
        network->CloseForNewSignIn();
    TryConnecting();
}

bool LoginManager::RefuseSecondSignIn(const char* path) const
{
    if (!IsSigningIn())
        return false;
    Debug::LogWarning(std::string(path) + " ignored: a sign-in is already running");
    return true;
}

void LoginManager::TryFacebookAuth()
{
    Debug::Log("⚡ TryFacebookAuth");
    // Refusal comes before the Prepare call, so a second tap cannot change the login data that a
    // running sign-in is using. The Firebase and guest paths keep the same order.
    if (RefuseSecondSignIn("TryFacebookAuth"))
        return;
    if (auto* user = UserManager::Instance())
        user->PrepareFacebookLogin(_currentFacebookSessionData);
    TryConnecting();
}

void LoginManager::TryFirebaseAuth()
{
    Debug::Log("⚡ TryFirebaseAuth");
    if (RefuseSecondSignIn("TryFirebaseAuth"))
        return;
    if (auto* user = UserManager::Instance())
        user->PrepareFirebaseLogin(FirebaseUserData);
    TryConnecting();
}

void LoginManager::TryGuestAuth()
{
    Debug::Log("⚡ TryGuestAuth  ");
    if (RefuseSecondSignIn("TryGuestAuth"))
        return;
    if (auto* user = UserManager::Instance())
        user->PrepareGuestLogin();
    TryConnecting();
}

void LoginManager::TryConnecting()
{
    if (_isConnectingToServer) {
        Debug::LogWarning("TryConnecting ignored: the connect loop is already running");
        return;
    }
    engine::FireAndForget(ConnectLoop(_connectLoopCancellation.Token()), "TryConnecting");
}

engine::Task<> LoginManager::ConnectLoop(engine::CancellationToken token)
{
    _connectionAttempt = 0;
    _isConnectingToServer = true;
    while (true) {
        // The instance is fetched anew in each round, since it may appear or go during the wait. A
        // round without one still counts as an attempt, so the loop ends even if no network
        // manager ever comes.
        auto* network = NetworkManager::Instance();
        if (network && (network->IsSocketConnected() || NetworkOwnsTheSession())) {
            _isConnectingToServer = false;
            _connectionAttempt = 0;
            co_return;
        }
        // Attempt 1 is made at once and the others 5 seconds apart, so attempt 30 falls at about
        // 145 seconds. The 31st pass, at about 150, gives up and shows the Disconnected view,
        // which leaves the last attempt a full interval to succeed.
        if (++_connectionAttempt > MaxConnectionAttempts) {
            _isConnectingToServer = false;
            Debug::Log("Connection failed after #" + std::to_string(MaxConnectionAttempts) + " attempts.");
            if (auto* views = ViewManager::Instance())
                views->Show(ViewKey::Disconnected);
            co_return;
        }
        Debug::Log("Connection attempt #" + std::to_string(_connectionAttempt));
        if (network)
            network->Connect();
        co_await engine::DelayRealtime(IntervalTryConnect / 1000.0, token);
    }
}

void LoginManager::TryLogout()
{
    if (_currentFacebookSessionData) {
        platform::SocialNetwork::Current().LogOut();
        SetCurrentFacebookSessionData(std::nullopt);
    }
    // FirebaseUserData is not cleared here. OnFirebaseAuthStateChanged needs it to tell a sign-out
    // from no change, and then SignedOutFromFirebase clears the user and the token.
    if (FirebaseUserData && _firebaseAuth)
        _firebaseAuth->SignOut();
    SetCurrentLoginState(LoginState::LoggedOut);
}

void LoginManager::Update()
{
    if (_appleAuthManager)
        _appleAuthManager->Update();
}

void LoginManager::OnDestroy()
{
    // The connect loop uses members of this object after each wait, so its token is cancelled
    // before the teardown goes on. The identity service is not owned here; its pointer is only
    // dropped.
    _connectLoopCancellation.Cancel();
    _firebaseStateChanged.Reset();
    _firebaseAuth = nullptr;
    MonoSingleton::OnDestroy();
}

void LoginManager::QuickAppleLogin()
{
    SetIsLoggingInWithApple(true);
    if (!_appleAuthManager) {
        SetIsLoggingInWithApple(false);
        return;
    }
    // 32 characters out of 64 give 6 bits each, 192 bits in all. Apple gets only the SHA-256 hash
    // and the identity service the raw value, which ties the returned token to this request. The
    // lambda copies the raw nonce because the reply comes after this function has returned.
    const std::string rawNonce = GenerateRandomString(32);
    Debug::Log("⚡ AppleQuickLogin");
    _appleAuthManager->QuickLogin(GenerateSHA256NonceFromRawNonce(rawNonce),
        Guarded([this, rawNonce](const platform::AppleIdCredential& credential) { PerformFirebaseAppleAuthentication(credential, rawNonce); }),
        Guarded([this](const platform::AppleSignInError& error) {
            Debug::LogError("OnAppleQuickLoginFailed code = " + std::to_string(error.AuthorizationErrorCode));
            Debug::LogError(error.Message);
            // A failed quick login falls back to the full dialog, which draws a new nonce. The
            // logging-in flag stays up, since the attempt is still going on.
            SignInWithApple();
        }));
}

void LoginManager::SignInWithApple()
{
    if (!_appleAuthManager)
        return;
    const std::string rawNonce = GenerateRandomString(32);
    _appleAuthManager->LoginWithAppleId(true, GenerateSHA256NonceFromRawNonce(rawNonce),
        Guarded([this, rawNonce](const platform::AppleIdCredential& credential) {
            // The address and the name are the player's own; only whether they came is logged.
            Debug::Log(std::string("SignInWithApple Response email = ") + (credential.Email.empty() ? "none" : "given")
                + ", fullname = " + (credential.FullName.empty() ? "none" : "given"));
            PerformFirebaseAppleAuthentication(credential, rawNonce);
        }),
        Guarded([](const platform::AppleSignInError& error) {
            Debug::LogError("OnAppleSignInWithAppleFailed code = " + std::to_string(error.AuthorizationErrorCode));
            Debug::LogError(error.Message);
        }));
}

void LoginManager::PerformFirebaseAppleAuthentication(const platform::AppleIdCredential& credential, const std::string& rawNonce)
{
    Debug::Log("PerformFirebaseAppleAuthentication");
    try {
        // A missing service is thrown into the same handler as a failing call, so both are logged
        // and lower the Apple flag.
        if (!_firebaseAuth)
            throw std::runtime_error("the identity service is not initialised");
        const platform::IdentityCredential oauth { platform::AppleProviderId, credential.IdentityToken, rawNonce,
            credential.AuthorizationCode };
        _firebaseAuth->SignInWithCredential(oauth, Guarded([this](const platform::IdentitySignInResult& result) { OnAppleSignedIn(result); }));
    } catch (const std::exception& error) {
        Debug::LogError("Exception at sign in with credential async.");
        Debug::LogException(error, "PerformFirebaseAppleAuthentication");
        SetIsLoggingInWithApple(false);
    }
}

void LoginManager::OnAppleSignedIn(const platform::IdentitySignInResult& result)
{
    if (result.Status == platform::ServiceTaskStatus::Canceled) {
        Debug::LogError("SignInAndRetrieveDataWithCredentialAsync was canceled.");
        return;
    }
    if (result.Status == platform::ServiceTaskStatus::Faulted || !result.User) {
        Debug::LogError("SignInAndRetrieveDataWithCredentialAsync encountered an error: " + result.Error);
        return;
    }
    Debug::Log("⚡ User signed in successfully: " + result.User->DisplayName + " (" + result.User->UserId + ")");
    // With the user stored before the token is requested, a state notification arriving later for
    // this user is taken as no change.
    FirebaseUserData = result.User;
    _firebaseAuth->GetIdToken(false, Guarded([this](const platform::IdentityTokenResult& token) {
        if (token.Status != platform::ServiceTaskStatus::Completed) {
            Debug::LogError(token.Status == platform::ServiceTaskStatus::Canceled ? "TokenAsync was canceled." : "TokenAsync was faulted.");
            SetIsLoggingInWithApple(false);
            return;
        }
        FirebaseToken = token.Token;
        TryLinkFirebase();
    }));
}

void LoginManager::TryLinkFirebase()
{
    auto* user = UserManager::Instance();
    if (user && user->CanLinkFirebase()) {
        if (FirebaseToken) {
            // The link request goes on after this return, so the Apple flag stays up until
            // LinkWithFirebaseCompleted lowers it. Where no link is possible or the token is
            // missing, it is lowered below at once.
            UserServices::LinkWithFirebase(*FirebaseToken);
            return;
        }
        Debug::LogError("FirebaseToken is null at TryLinkFirebase");
    }
    SetIsLoggingInWithApple(false);
}

std::string LoginManager::GenerateRandomString(int length)
{
    if (length <= 0)
        throw std::invalid_argument("Expected nonce to have positive length");
    std::string result;
    result.reserve(static_cast<size_t>(length));
    // A random byte falls below 64 in one case out of four, so a batch of 16 yields about 4
    // characters and a nonce of 32 takes about 8 batches. The size test inside the loop drops the
    // surplus of the last one.
    while (result.size() < static_cast<size_t>(length)) {
        // Bytes of 64 and above are dropped, so every character is equally likely.
        for (uint8_t byte : platform::SecureRandomBytes(16))
            if (byte < NonceAlphabet.size() && result.size() < static_cast<size_t>(length))
                result.push_back(NonceAlphabet[byte]);
    }
    return result;
}

std::string LoginManager::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) { return platform::Sha256Hex(rawNonce); }

}
