/*
 * Builds the login screen in code and decides how the player signs in. Create assembles the
 * objects and fills the view's handles, Awake looks up the components that hang off them, and
 * OnEnable subscribes to the buttons and to the network and login events. Facebook info arriving,
 * or a switched account noticed in OnAddedToScene, leads through StartContinueAuth to
 * ContinueAuth, which waits and then hands over to one LoginManager path. A connection event
 * triggers the device check instead. The handles for the development tools stay empty in other
 * builds, so the code tests them before use.
 */
#include "account/LoginView.h"

#include "account/LoginManager.h"
#include "account/LoginTestUserSelector.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/BuildScope.h"
#include "engine/Delay.h"
#include "engine/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/BuildFlavor.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"

namespace qb {

using engine::Debug;

namespace {

const char* HostEnvironmentName(HostEnvironment environment)
{
    // There is no default case, so a compiler can warn when a new enumerator has no name here. The
    // empty string after the switch covers a value outside the listed ones.
    switch (environment) {
    case HostEnvironment::Localhost: return "Localhost";
    case HostEnvironment::Staging: return "Staging";
    case HostEnvironment::Production: return "Production";
    }
    return "";
}

}

void LoginView::Initialize() { Debug::Log("Initialized..."); }

// Resolves the components that Create gives no handle of their own. OnEnable subscribes to them,
// so they have to be found before it runs.
void LoginView::Awake()
{
    if (textHostEnvironment)
        _buttonHostEnvironment = textHostEnvironment->GetComponent<engine::Button>();
    // The child is looked up by name: the object AddDevelopmentTools creates as "Close" must keep
    // that name, or the prompt's close button gets no listener.
    if (testUserPrompt)
        if (auto* close = testUserPrompt->Find("Close"))
            _buttonCloseTestUsers = close->GetComponent<engine::Button>();
    _loginIntroAnimation = GetComponent<LoginIntroAnimation>();
}

void LoginView::Start()
{
    // The loading area stays hidden until the intro animation reports its end; the listener in
    // OnEnable then shows it.
    if (loading)
        loading->SetActive(false);
    // OnEnable calls OnAddedToScene only once this flag is set. The first showing is therefore
    // handled here, after the user manager's Init, and later ones by OnEnable.
    SetIsStarted(true);
    if (auto* user = UserManager::Instance())
        user->Init();
    OnAddedToScene();
}

void LoginView::OnEnable()
{
    // All subscriptions go into one set that OnDisable resets, so switching the screen off and on
    // does not register a handler twice.
    _subscriptions += NetworkManager::OnConnected.Subscribe([this] { OnConnectedToServer(); });
    _subscriptions += LoginManager::OnFacebookInfoReady.Subscribe([this] { OnFacebookInfoReady(); });
    if (btnFacebookLogin)
        _subscriptions += btnFacebookLogin->OnClick.Subscribe([] {
            if (auto* login = LoginManager::Instance())
                login->LoginWithFacebook();
        });
    if (btnGuest)
        _subscriptions += btnGuest->OnClick.Subscribe([] {
            if (auto* login = LoginManager::Instance())
                login->TryGuestAuth();
        });
    if (btnTestLogin)
        _subscriptions += btnTestLogin->OnClick.Subscribe([this] { ShowTestUserPrompt(true); });
    if (_buttonCloseTestUsers)
        _subscriptions += _buttonCloseTestUsers->OnClick.Subscribe([this] { ShowTestUserPrompt(false); });
    if (_buttonHostEnvironment)
        _subscriptions += _buttonHostEnvironment->OnClick.Subscribe([this] { OnClickHostEnvironment(); });
    if (_loginIntroAnimation)
        _subscriptions += _loginIntroAnimation->OnAnimationComplete.Subscribe([this] {
            if (loading)
                loading->SetActive(true);
        });
    if (IsStarted())
        OnAddedToScene();
}

void LoginView::OnDisable() { _subscriptions.Reset(); }

// Ties a pending ContinueAuth to the view's lifetime, because that coroutine writes a member after
// its delay.
void LoginView::OnDestroy() { _destroyed.Cancel(); }

void LoginView::ShowTestUserPrompt(bool shown)
{
    if (testUserPrompt)
        testUserPrompt->SetActive(shown);
}

// Puts the screen into its opening state on each showing. The test user prompt is built visible,
// so this is also what hides it the first time.
void LoginView::OnAddedToScene()
{
    ShowTestUserPrompt(false);
    if (textLoading)
        textLoading->SetText(engine::Localization::Get("Network.Connecting"));
    ShowHostEnvironment();
    auto* login = LoginManager::Instance();
    if (login && login->SwitchedAccount) {
        // Cleared before continuing, so one account switch starts one continuation and the next
        // showing of the screen does not repeat it.
        login->SwitchedAccount = false;
        Debug::Log("⚡ LoginView ContinueAuth due switched account");
        StartContinueAuth();
    }
}

void LoginView::ShowHostEnvironment()
{
    auto* network = NetworkManager::Instance();
    if (!textHostEnvironment || !network)
        return;
    auto environment = network->GetHostEnvironment();
    // Production is left blank here, whereas a tap handled by OnClickHostEnvironment writes its
    // name as well.
    textHostEnvironment->SetText(environment == HostEnvironment::Production ? "" : HostEnvironmentName(environment));
}

void LoginView::OnClickHostEnvironment()
{
    auto* network = NetworkManager::Instance();
    if (!network)
        return;
    // Steps to the next value and wraps: 0 gives 1, 1 gives 2, and 2 gives (2 + 1) % 3 = 0. The 3
    // must match the number of enumerators, which have to run from 0 without gaps.
    auto next = static_cast<HostEnvironment>((static_cast<int>(network->GetHostEnvironment()) + 1) % 3);
    network->SetHostEnvironment(next);
    if (textHostEnvironment)
        textHostEnvironment->SetText(HostEnvironmentName(next));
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
    // Set before the task starts, so that the reset inside ContinueAuth comes after it and cannot
    // be overwritten.
    _isContinuingAuth = true;
    engine::FireAndForget(ContinueAuth(_destroyed.Token()), "ContinueAuth");
}

// Waits ContinueAuthDelay, then picks a path from the state at that moment, not at the time of the
// request. If Facebook info arrives at 0 s and again at 1.5 s, one choice is made at 2 s; a
// further event at 2.5 s starts a new wait.
engine::Task<> LoginView::ContinueAuth(engine::CancellationToken token)
{
    co_await engine::DelayRealtime(ContinueAuthDelay, token);
    // Released before a path is chosen, and also when there is no LoginManager, so a later event
    // can start a new continuation.
    _isContinuingAuth = false;
    auto* login = LoginManager::Instance();
    if (!login)
        co_return;
    // The order is the priority: Facebook wins over Firebase when both are signed in, and guest is
    // the fallback.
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


namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// A rectangle at fractions of its parent: anchors from (x0, y0) to (x1, y1).
RectTransform* Area(const char* name, engine::GameObject* parent, float x0, float y0, float x1, float y1)
{
    auto* rect = RectTransform::CreateObject(name, parent);
    rect->SetAnchors({ x0, y0 }, { x1, y1 });
    rect->SetSizeDelta({ 0, 0 });
    return rect;
}

engine::Text* Label(engine::GameObject* parent, std::string text, float size, Color color)
{
    auto* rect = RectTransform::CreateObject("Label", parent);
    rect->Stretch();
    auto* label = rect->Owner()->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label covers its whole parent, so it must not take the taps meant for the button beneath
    // it.
    label->SetRaycastTarget(false);
    return label;
}

// The y argument is the bottom edge as a fraction of the parent, and the button is 0.17 tall.
// Callers step by 0.2, so one at 0.4 ends at 0.57 and the next begins at 0.6, leaving a gap of
// 0.03.
engine::Button* MakeButton(const char* name, engine::GameObject* parent, float y, std::string caption, Color color)
{
    auto* rect = Area(name, parent, 0.1f, y, 0.9f, y + 0.17f);
    auto* image = rect->Owner()->AddComponent<engine::Image>();
    image->SetColor(color);
    auto* button = rect->Owner()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    Label(rect->Owner(), std::move(caption), 22, { 1, 1, 1, 1 });
    return button;
}

engine::CanvasGroup* Light(const char* name, engine::GameObject* parent, float x0, float y0, float x1, float y1)
{
    auto* rect = Area(name, parent, x0, y0, x1, y1);
    rect->Owner()->AddComponent<engine::Image>()->SetColor({ 1.0f, 0.93f, 0.7f, 0.18f });
    return rect->Owner()->AddComponent<engine::CanvasGroup>();
}

// Fills the three handles that exist only in development builds: the test login button, the
// environment text and the test user prompt.
void AddDevelopmentTools(LoginView* view, engine::GameObject* root, engine::GameObject* buttons)
{
    view->btnTestLogin = MakeButton("TestLogin", buttons, 0.4f, "Test user", { 0.5f, 0.4f, 0.2f, 1 });

    auto* environment = Area("HostEnvironment", root, 0.75f, 0.93f, 0.98f, 0.99f);
    view->textHostEnvironment = environment->Owner()->AddComponent<engine::Text>();
    view->textHostEnvironment->SetFontSize(16);
    view->textHostEnvironment->SetColor({ 1, 1, 1, 0.8f });
    view->textHostEnvironment->SetAlignment(engine::TextAnchor::MiddleRight);
    // Sits on the same object as the text because Awake finds it through textHostEnvironment.
    environment->Owner()->AddComponent<engine::Button>();

    auto* prompt = Area("TestUserPrompt", root, 0.32f, 0.14f, 0.68f, 0.86f);
    prompt->Owner()->AddComponent<engine::Image>()->SetColor({ 0.95f, 0.95f, 0.9f, 1 });
    auto* title = Area("Title", prompt->Owner(), 0.05f, 0.86f, 0.95f, 0.97f);
    Label(title->Owner(), "Test users", 30, { 0.1f, 0.1f, 0.1f, 1 });
    auto* choices = Area("Choices", prompt->Owner(), 0.05f, 0.2f, 0.95f, 0.85f);
    BuildLoginTestUserSelector(choices->Owner());
    auto* close = Area("Close", prompt->Owner(), 0.3f, 0.04f, 0.7f, 0.15f);
    auto* closeImage = close->Owner()->AddComponent<engine::Image>();
    closeImage->SetColor({ 0.35f, 0.35f, 0.4f, 1 });
    close->Owner()->AddComponent<engine::Button>()->SetTargetGraphic(closeImage);
    Label(close->Owner(), "Close", 22, { 1, 1, 1, 1 });
    view->testUserPrompt = prompt->Owner();
}

}

LoginView* LoginView::Create(engine::GameObject* pageCanvas)
{
    engine::BuildScope scope; // the screen wakes once its references are in place
    auto* root = RectTransform::CreateObject("Login", pageCanvas);
    root->Stretch();
    root->Owner()->AddComponent<engine::Image>()->SetColor({ 0.05f, 0.27f, 0.17f, 1 });

    // The intro has to share the root object with the view, since LoginView::Awake fetches it with
    // GetComponent on its own object.
    auto* intro = root->Owner()->AddComponent<LoginIntroAnimation>();
    intro->_spotLeft = Light("SpotLeft", root->Owner(), 0.0f, 0.55f, 0.3f, 1.0f);
    intro->_spotCenter = Light("SpotCenter", root->Owner(), 0.35f, 0.6f, 0.65f, 1.0f);
    intro->_spotRight = Light("SpotRight", root->Owner(), 0.7f, 0.55f, 1.0f, 1.0f);
    intro->_bottomLight = Light("BottomLight", root->Owner(), 0.0f, 0.0f, 1.0f, 0.12f);
    intro->_logo = Area("Logo", root->Owner(), 0.2f, 0.68f, 0.8f, 0.85f);
    Label(intro->_logo->Owner(), "QUILLBROOK", 56, { 0.98f, 0.86f, 0.45f, 1 });
    intro->_leftDeco = Area("LeftDeco", root->Owner(), 0.08f, 0.7f, 0.18f, 0.83f);
    intro->_leftDeco->Owner()->AddComponent<engine::Image>()->SetColor({ 0.75f, 0.1f, 0.12f, 1 });
    intro->_rightDeco = Area("RightDeco", root->Owner(), 0.82f, 0.7f, 0.92f, 0.83f);
    intro->_rightDeco->Owner()->AddComponent<engine::Image>()->SetColor({ 0.1f, 0.1f, 0.12f, 1 });

    auto* buttons = Area("Buttons", root->Owner(), 0.3f, 0.15f, 0.7f, 0.62f);
    intro->_buttonsContainer = buttons->Owner()->AddComponent<engine::CanvasGroup>();

    auto* view = root->Owner()->AddComponent<LoginView>();
    view->SetKey(ViewKey::Login);
    // No Apple or e-mail sign-in exists on this platform, so those buttons are not built.
    view->btnFacebookLogin = MakeButton("FacebookLogin", buttons->Owner(), 0.8f, "Facebook", { 0.23f, 0.35f, 0.6f, 1 });
    view->btnGuest = MakeButton("Guest", buttons->Owner(), 0.6f, "Play as guest", { 0.2f, 0.55f, 0.3f, 1 });

    auto* loadingArea = Area("Loading", root->Owner(), 0.3f, 0.04f, 0.7f, 0.12f);
    view->loading = loadingArea->Owner();
    // Created empty; OnAddedToScene writes the localized text.
    view->textLoading = Label(loadingArea->Owner(), "", 24, { 1, 1, 1, 1 });

    // The server switch and the test users are for developers only.
    if (BuildFlavor::IsDevelopment())
        AddDevelopmentTools(view, root->Owner(), buttons->Owner());
    return view;
}

}
