/*
 * Builds and runs the administrators' panel, the testers' screen and a small sign-in readout. Each
 * Build function creates the widgets and hands them to a component through its public pointers,
 * which the component then subscribes to. The two views subscribe on enabling and drop everything
 * on disabling, while the readout listens from Awake until it is destroyed. Managers are looked up
 * at the moment of use and tested for null, so a missing one skips its action or shows a default
 * value.
 */
#include "account/AdminTools.h"

#include "account/AccountTypes.h"
#include "account/DeviceTestTools.h"
#include "account/LoginManager.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/RatingManager.h"
#include "foundation/StorageManager.h"
#include "foundation/VibrationManager.h"
#include "net/AdminServices.h"
#include "platform/SocialNetwork.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <stdexcept>

namespace qb {

namespace {

ViewManager* Views() { return ViewManager::Instance(); }

// Without a UserManager the answer is false, so nobody counts as an administrator before the
// account exists.
bool IsAdmin()
{
    auto* user = UserManager::Instance();
    return user && user->IsAdmin;
}

void Rigid()
{
    if (auto* vibration = VibrationManager::Instance())
        vibration->Rigid();
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A null button is skipped, so a view works with only some of its buttons assigned. The
// subscription lives in the given set, and resetting that set ends it.
template <typename Action>
void Bind(engine::SubscriptionSet& listeners, engine::Button* button, Action action)
{
    if (button)
        listeners += button->OnClick.Subscribe(std::move(action));
}

}

void AdminPanelView::Start()
{
    SetIsStarted(true);
    Rigid();
}

void AdminPanelView::OnEnable()
{
    // Subscribed anew at each enabling, which is why OnDisable resets the set: otherwise a second
    // showing would run every action twice per press.
    Bind(_listeners, buttonPauseServer, [this] { Confirm("Pause Server?", "PAUSE", &AdminServices::PauseServer); });
    Bind(_listeners, buttonUpdateServer, [this] { Confirm("Update Server?", "UPDATE", &AdminServices::UpdateServer); });
    // Left to the application's own handling of errors, which the crash reports record.
    Bind(_listeners, buttonForceError, [] { throw std::runtime_error(TestErrorMessage); });
    Bind(_listeners, buttonClose, [this] { Hide(); });
    // False until Start has run, so the first showing gets its vibration from Start and later
    // showings get it here.
    if (IsStarted())
        Rigid();
}

// The service call travels as a plain function pointer, copied into the dialog's callback. That
// callback holds nothing of the panel, so it does not depend on the panel still being there. With
// no ViewManager there is no question and nothing is sent.
void AdminPanelView::Confirm(std::string title, std::string accept, void (*send)())
{
    if (auto* views = Views())
        views->Alert(std::move(title), "Are you sure?", std::move(accept), [send] {
            Rigid();
            send();
        }, "CANCEL");
}

void AdminAnnouncementButton::WhenEnabled()
{
    if (button)
        _onClick = button->OnClick.Subscribe([this] {
            // Asked at the press rather than at subscribing, so a change of account while the
            // button is enabled counts.
            if (IsAdmin())
                AdminServices::SendAnnouncement(title, message);
        });
}

// Gives one line such as "FB.IsLoggedIn = False, FB.IsInitialized = True, LinkedFacebook = False,
// LinkedFirebase = False". Both linked values read False when there is no UserManager. The first
// piece is made a std::string because two character pointers cannot be joined with +.
std::string TestView::StatusText()
{
    auto& social = platform::SocialNetwork::Current();
    auto* user = UserManager::Instance();
    return std::string("FB.IsLoggedIn = ") + TrueFalse(social.IsLoggedIn()) + ", FB.IsInitialized = " + TrueFalse(social.IsInitialized())
        + ", LinkedFacebook = " + TrueFalse(user && user->HasLinkedFacebook()) + ", LinkedFirebase = "
        + TrueFalse(user && user->HasLinkedFirebase);
}

namespace {

// Hands the amounts to the ViewManager alone; no balance of the UserManager is set here.
void PreviewCurrency(int64_t chips, int32_t gems)
{
    if (auto* views = Views())
        views->CurrencyAdded(chips, gems, false, {}, false);
}

}

// The previews are static so that their addresses fit the plain function pointers kept in
// TestView::previews.
void TestView::PreviewChips() { PreviewCurrency(1000, 0); }
void TestView::PreviewChipsAndGems() { PreviewCurrency(1000, 10); }
void TestView::PreviewGems() { PreviewCurrency(0, 100); }

void TestView::RefreshSocialStatus()
{
    if (auto* login = LoginManager::Instance())
        login->CallRetrieveAndroidStatus();
}

void TestView::Initialize() { engine::Debug::Log("TEST Initialize"); }

void TestView::Start()
{
    SetIsStarted(true);
    Refresh();
}

void TestView::OnEnable()
{
    Bind(_listeners, buttonClose, [this] { Hide(); });
    Bind(_listeners, buttonResetTutorial, [] {
        if (auto* storage = StorageManager::Instance()) {
            storage->ClearTutorialProgress();
            storage->ClearWelcomeShown();
        }
        if (auto* views = Views())
            views->Toast("Tutorial Progress Cleared!");
    });
    Bind(_listeners, buttonCheckRating, [] {
        if (auto* views = Views())
            views->Show(ViewKey::RateUs);
    });
    Bind(_listeners, buttonForceSocialLogin, [] {
        if (auto* login = LoginManager::Instance())
            login->LoginWithFacebook();
    });
    // BuildTestView fills these pairs; the function pointer itself becomes the listener, with no
    // view captured.
    for (const auto& [button, action] : previews)
        Bind(_listeners, button, action);
    if (IsStarted())
        Refresh();
}

// Runs from Start and OnEnable only, so the status line and the rating button show how things
// stood when the view appeared. Without a RatingManager the rating button cannot be pressed.
void TestView::Refresh()
{
    auto* rating = RatingManager::Instance();
    if (buttonCheckRating)
        buttonCheckRating->SetInteractable(rating && rating->AreConditionsMet());
    if (textStatus)
        textStatus->SetText(StatusText());
}

// The default branch takes None and every number not listed above it: 7 also reads "Auth = None".
std::string AuthDebugger::AuthTypeText(int authType)
{
    switch (authType) {
    case AuthType::Guest: return "Auth = Guest";
    case AuthType::Facebook: return "Auth = Facebook";
    case AuthType::Firebase: return "Auth = Firebase";
    default: return "Auth = None";
    }
}

// These listeners are tied to the component's whole life, not to its being enabled. Start and
// HideReadout switch the owner off, and the hidden readout must still hear OnAuthTypeUpdated to
// show itself again.
void AuthDebugger::Awake()
{
    _listeners += LoginManager::OnLoginStateUpdated.Subscribe([this] { RefreshLoginState(); });
    _listeners += LoginManager::OnFacebookInfoReady.Subscribe([this] {
        auto* login = LoginManager::Instance();
        // The social user's line, switched off in Start, appears only once there is session data
        // to read its Uid from.
        if (!login || !login->CurrentFacebookSessionData() || !textSocialUser)
            return;
        textSocialUser->Owner()->SetActive(true);
        textSocialUser->SetText(login->CurrentFacebookSessionData()->Uid);
    });
    _listeners += UserManager::OnUserAuthorized.Subscribe([this] { RefreshAuthType(); });
    // The number passed with the event is ignored, since RefreshAuthType reads the type from the
    // UserManager. Unlike a plain authorization, this event also brings the readout up.
    _listeners += UserManager::OnAuthTypeUpdated.Subscribe([this](int) {
        RefreshAuthType();
        ShowReadout();
    });
}

void AuthDebugger::Start()
{
    if (button)
        _listeners += button->OnClick.Subscribe([this] { HideReadout(); });
    if (textSocialUser)
        textSocialUser->Owner()->SetActive(false);
    if (textAuthType)
        textAuthType->SetText(AuthTypeText(AuthType::None));
    RefreshLoginState();
    // For anyone who is not an administrator by now the readout starts hidden; ShowReadout asks
    // again on each change of auth type.
    if (!IsAdmin())
        Owner()->SetActive(false);
}

void AuthDebugger::RefreshAuthType()
{
    auto* user = UserManager::Instance();
    if (textAuthType)
        textAuthType->SetText(AuthTypeText(user ? user->AuthTypeId() : AuthType::None));
}

void AuthDebugger::RefreshLoginState()
{
    auto* login = LoginManager::Instance();
    // With no LoginManager the state shown is LoggedOut.
    if (textLoginState)
        textLoginState->SetText("LoginState = " + std::string(LoginStateName(login ? login->CurrentLoginState() : LoginState::LoggedOut)));
}

// Checks the administrator flag on every call, so a readout left open from an administrator's
// account is switched off at once, without a fade, when the next account is an ordinary one.
void AuthDebugger::ShowReadout()
{
    if (!IsAdmin()) {
        Owner()->SetActive(false);
        return;
    }
    Owner()->SetActive(true);
    if (group) {
        // A fade-out from HideReadout may still be running and would pull against this fade
        // towards 1.
        UiTweens::Stop(group);
        UiTweens::Fade(group, 1, FadeSeconds).SetEase(engine::Ease::InSine);
    }
}

void AuthDebugger::HideReadout()
{
    // Nothing can be faded without a group, so the owner is switched off directly.
    if (!group) {
        Owner()->SetActive(false);
        return;
    }
    UiTweens::Stop(group);
    // The fade ends 0.4 seconds later, and the owner may be destroyed by then. The handle can be
    // tested in the callback, where a raw pointer would dangle.
    engine::Handle<engine::GameObject> owner(Owner());
    UiTweens::Fade(group, 0, FadeSeconds).SetEase(engine::Ease::OutSine).OnComplete([owner] {
        if (owner)
            owner->SetActive(false);
    });
}

namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;

// The store's id of the piggy bank, which the test purchase orders.
constexpr const char* TestPiggyBankProductId = "gin.piggy.1";

}

AdminPanelView* BuildAdminPanelView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Admin Panel", canvas)->Owner();
    W::Backdrop(root);
    auto* panel = W::Panel("Admin Tools Panel", root, Centre, { 0, 0 }, { 820, 640 });
    W::Label("Title", panel->Owner(), Top, { 0, -60 }, { 700, 70 }, "Administrator", 48);
    W::Label("Warning", panel->Owner(), Top, { 0, -125 }, { 740, 40 }, "These act on the game server for every player.", 26,
        TextAnchor::MiddleCenter, Faint);
    auto* view = root->AddComponent<AdminPanelView>();
    view->SetKey(ViewKey::AdminPanel);
    // The buttons are 90 high and their y values, 90, -20 and -130, lie 110 apart, which leaves a
    // gap of 20. A further button in this column would go at -240.
    auto button = [&](const char* name, const char* label, float y, engine::Color colour) {
        return W::LabelledButton(name, panel->Owner(), Centre, { 0, y }, { 520, 90 }, label, colour);
    };
    view->buttonPauseServer = button("Pause Server", "Pause server", 90, W::Palette::Decline);
    view->buttonUpdateServer = button("Update Server", "Update server", -20, W::Palette::Neutral);
    view->buttonForceError = button("Force Error", "Raise a test error", -130, W::Palette::Neutral);
    view->buttonClose = W::LabelledButton("Close Admin", panel->Owner(), { 1, 1 }, { -55, -55 }, { 76, 76 }, "X", W::Palette::Decline);
    return view;
}

TestView* BuildTestView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Test", canvas)->Owner();
    W::Backdrop(root);
    auto* panel = W::Panel("Test Panel", root, Centre, { 0, 0 }, { 1240, 1000 });
    W::Label("Title", panel->Owner(), Top, { 0, -55 }, { 900, 70 }, "Test tools", 48);
    auto* view = root->AddComponent<TestView>();
    view->SetKey(ViewKey::Test);
    view->textStatus = W::Label("Status", panel->Owner(), Top, { 0, -125 }, { 1140, 60 }, "", 24, TextAnchor::MiddleCenter, Faint);
    // Two columns at -270 and 270 with buttons 500 wide leave 40 between them; rows 90 apart with
    // buttons 76 high leave 14.
    auto button = [&](const char* name, const char* label, Vector2 position, engine::Color colour = W::Palette::Neutral) {
        return W::LabelledButton(name, panel->Owner(), Centre, position, { 500, 76 }, label, colour);
    };
    view->buttonResetTutorial = button("Reset Tutorial", "Reset tutorial progress", { -270, 300 }, W::Palette::Accept);
    view->buttonCheckRating = button("Check Rating", "Rating prompt", { 270, 300 });
    view->buttonForceSocialLogin = button("Force Social Login", "Social log-in", { -270, 210 });
    // Only pairs the button with its function; TestView::OnEnable does the subscribing.
    auto preview = [&](const char* name, const char* label, Vector2 position, void (*action)()) {
        view->previews.emplace_back(button(name, label, position), action);
    };
    preview("Preview Chips", "Chips fly-in", { 270, 210 }, &TestView::PreviewChips);
    preview("Preview Chips And Gems", "Chips and gems fly-in", { -270, 120 }, &TestView::PreviewChipsAndGems);
    preview("Preview Gems", "Gems fly-in", { 270, 120 }, &TestView::PreviewGems);
    preview("Refresh Social Status", "Refresh social status", { -270, 30 }, &TestView::RefreshSocialStatus);
    // Takes the right-hand place of the fourth row, beside "Refresh social status", so a new
    // preview needs another position.
    BuildPiggyBankTestButton(panel->Owner(), { 270, 30 }, TestPiggyBankProductId);
    BuildVibrationTester(panel->Owner(), { 0, -210 });
    view->buttonClose = W::LabelledButton("Close Test", panel->Owner(), { 1, 1 }, { -55, -55 }, { 76, 76 }, "X", W::Palette::Decline);
    return view;
}

// The button sits on the box itself, so the whole strip can be pressed to hide the readout. The
// labels are built empty: Start writes the first two, and the social user's waits for a session.
AuthDebugger* BuildAuthDebugger(engine::GameObject* parent)
{
    auto* box = W::Panel("Auth Debugger", parent, { 0, 0 }, { 230, 90 }, { 440, 150 }, W::Palette::Strip);
    auto* debugger = box->Owner()->AddComponent<AuthDebugger>();
    debugger->group = W::FadeGroup(box->Owner());
    debugger->button = box->Owner()->AddComponent<engine::Button>();
    debugger->textAuthType = W::Label("Auth Type", box->Owner(), Top, { 0, -28 }, { 420, 36 }, "", 24, TextAnchor::MiddleLeft, Cream);
    debugger->textLoginState = W::Label("Login State", box->Owner(), Centre, { 0, 0 }, { 420, 36 }, "", 24, TextAnchor::MiddleLeft, Cream);
    debugger->textSocialUser = W::Label("Social User", box->Owner(), { 0.5f, 0 }, { 0, 28 }, { 420, 36 }, "", 24, TextAnchor::MiddleLeft, Cream);
    return debugger;
}

}
