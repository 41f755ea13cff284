#pragma once

#include "account/FacebookSessionData.h"
#include "account/LoginState.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "foundation/MonoSingleton.h"
#include "platform/AppleSignIn.h"
#include "platform/IdentityService.h"
#include "platform/SocialNetwork.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// Finds out who the device user is through the outside sign-in services, then gets the
// client connected. Every service answer arrives on the main thread.
class LoginManager final : public MonoSingleton<LoginManager> {
public:
    static constexpr int MaxConnectionAttempts = 30;
    static constexpr int IntervalTryConnect = 5000; // milliseconds
    static inline const std::vector<std::string> FbLoginPermissions { "public_profile", "email", "gaming_user_picture" };

    static inline engine::Event<> OnFacebookProfileFetched;
    static inline engine::Event<> OnFacebookInfoReady;
    static inline engine::Event<bool> OnLoggingWithFacebookUpdated;
    static inline engine::Event<bool> OnLoggingWithAppleUpdated;
    static inline engine::Event<> OnLoginStateUpdated;
    static inline engine::Event<> OnFacebookSessionCame;
    static inline engine::Event<> OnFacebookSessionLost;
    static inline engine::Event<> OnFacebookSessionChanged;

    void Init();
    void TryFacebookAuth();
    void TryFirebaseAuth();
    void TryGuestAuth();
    // The connect loop: runs on by itself and returns at once.
    void TryConnecting();
    // Closes the connection of a sign-in that failed before authorization and connects anew.
    void RestartSignIn();
    void LoginWithFacebook();
    void TryLogout();
    void CallRetrieveAndroidStatus();
    // Ends a link attempt with the identity service, after any "re_8" reply.
    void LinkWithFirebaseCompleted() { SetIsLoggingInWithApple(false); }

    // Sign in with Apple, turned into an identity-service user and linked to the guest.
    static inline const std::string NonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    void QuickAppleLogin();
    void SignInWithApple();
    void TryLinkFirebase();
    // Characters drawn uniformly from the alphabet with the cryptographic random source;
    // throws std::invalid_argument for a length of 0 or less.
    static std::string GenerateRandomString(int length);
    static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);

    LoginState CurrentLoginState() const { return _currentLoginState; }
    void SetCurrentLoginState(LoginState state);
    const std::optional<FacebookSessionData>& CurrentFacebookSessionData() const { return _currentFacebookSessionData; }
    void SetCurrentFacebookSessionData(std::optional<FacebookSessionData> session);
    bool IsLoggingInWithFacebook() const { return _isLoggingInWithFacebook; }
    void SetIsLoggingInWithFacebook(bool value);
    bool IsLoggingInWithApple() const { return _isLoggingInWithApple; }
    void SetIsLoggingInWithApple(bool value);

    bool SignedInWithFacebook() const { return _currentFacebookSessionData.has_value(); }
    bool HasFacebookAccessToken() const;
    bool HasFirebaseSession() const { return FirebaseUserData && FirebaseToken; }
    // {"fire_uid", "fire_token"} of the device check.
    nlohmann::ordered_json FirebaseSessionData() const;
    // A sign-in path is under way: connecting, connected and handshaking, or authorized.
    bool IsSigningIn() const;
    int ConnectionAttempt() const { return _connectionAttempt; }

    std::vector<FacebookFriendData> FacebookFriendList;
    std::optional<platform::IdentityUser> FirebaseUserData;
    std::optional<std::string> FirebaseToken;
    bool SignedInWithFirebase { false };
    bool SwitchedAccount { false };

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void InitAppleSignIn();
    void InitFirebaseAuth();
    void CheckFirebaseUserOnStart();
    void GetFirebaseToken(std::function<void(std::optional<std::string>)> callback);
    void InitFacebookAuth();
    void InitFacebook();
    void InitCallback();
    void AndroidLoginStatusCallback(const platform::SocialLoginStatus& status);
    void OnFacebookAuthCallback(const platform::SocialLoginResult* result);
    void StartAssemblingSession(const platform::SocialAccessToken& token);
    void GetFacebookProfile();
    void OnGetFbProfile(const platform::SocialGraphResult& result);
    void GetFacebookFriends();
    void OnGetFacebookFriends(const platform::SocialGraphResult& result);
    void FacebookCheckEnded(LoginState state);
    void OnFirebaseAuthStateChanged();
    void SignedOutFromFirebase();
    void OnFirebaseAuthReady();
    void PerformFirebaseAppleAuthentication(const platform::AppleIdCredential& credential, const std::string& rawNonce);
    void OnAppleSignedIn(const platform::IdentitySignInResult& result);
    bool RefuseSecondSignIn(const char* path) const;
    static bool NetworkOwnsTheSession();
    engine::Task<> ConnectLoop(engine::CancellationToken token);
    // Wraps a service callback so it is dropped once this manager is gone.
    template <typename F> auto Guarded(F callback);

    LoginState _currentLoginState { LoginState::LoggedOut };
    std::optional<FacebookSessionData> _currentFacebookSessionData;
    std::optional<FacebookSessionData> _tempFacebookSessionData;
    bool _isLoggingInWithFacebook { false };
    bool _isLoggingInWithApple { false };
    bool _isAppleSignInInitialized { false };
    bool _isFirebaseInitialized { false };
    bool _isFacebookInitPending { false };
    std::unique_ptr<platform::AppleAuthManager> _appleAuthManager;
    platform::IdentityService* _firebaseAuth { nullptr };
    engine::Subscription _firebaseStateChanged;
    int _connectionAttempt { 0 };
    bool _isConnectingToServer { false };
    engine::CancellationTokenSource _connectLoopCancellation;
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

}
