/*
 * Offers a guest to link the account and closes the popup once a link has been confirmed. A login
 * button only starts the login; the result comes back through events of LoginManager and
 * UserManager, which are listened to while the view is enabled. A new Facebook session is either
 * linked to the guest, left alone as already linked, or treated as another account, which restarts
 * the app. A confirmed link ends in Linked, which hides the popup and then shows the reward.
 */
#include "account/SaveProgressView.h"

#include "account/LoginManager.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MobileDeviceHelper.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"
#include "ui/IncreasingText.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

namespace qb {

using engine::Handle;

void SaveProgressView::Awake() { _viewAnimation = GetComponent<ViewAnimation>(); }

void SaveProgressView::Start()
{
    // AddedToScene runs once per opening: from here the first time, when OnEnable has already
    // passed it by, and from OnEnable afterwards.
    SetIsStarted(true);
    AddedToScene();
}

void SaveProgressView::OnEnable()
{
    auto on = [this](engine::Button* button, std::function<void()> action) {
        if (button)
            _listeners += button->OnClick.Subscribe(std::move(action));
    };
    on(buttonFacebook, [] {
        if (auto* login = LoginManager::Instance())
            login->LoginWithFacebook();
    });
    on(buttonApple, [] {
        if (auto* login = LoginManager::Instance())
            login->QuickAppleLogin();
    });
    // The figure starts moving only when the popup has finished appearing; BuildSaveProgressView
    // turns off the text's own start on enable.
    if (_viewAnimation)
        _listeners += _viewAnimation->OnShowAnimationEnded.Subscribe([this] {
            if (textChips)
                engine::FireAndForget(textChips->UpdateValuesAsync(AdvertisedReward, 0, RewardCountSeconds));
        });
    _listeners += LoginManager::OnFacebookSessionCame.Subscribe([this] { FacebookSessionCame(); });
    _listeners += LoginManager::OnFacebookSessionChanged.Subscribe([this] { SwitchAccount(); });
    // An ordinary loss of connection is ignored here. Only a drop that follows a switch of account
    // restarts the views.
    _listeners += NetworkManager::OnDisconnected.Subscribe([] {
        auto* login = LoginManager::Instance();
        auto* views = ViewManager::Instance();
        if (login && login->SwitchedAccount && views)
            views->Restart();
    });
    _listeners += LoginManager::OnLoggingWithAppleUpdated.Subscribe([this](bool running) {
        if (buttonApple)
            buttonApple->SetInteractable(!running);
    });
    _listeners += LoginManager::OnLoggingWithFacebookUpdated.Subscribe([this](bool running) {
        if (buttonFacebook)
            buttonFacebook->SetInteractable(!running);
    });
    // Both providers share one handler, since Linked treats their rewards alike.
    auto linked = [this](int64_t reward) { engine::FireAndForget(Linked(reward)); };
    _listeners += UserManager::OnLinkedWithFacebook.Subscribe(linked);
    _listeners += UserManager::OnLinkedWithFirebase.Subscribe(linked);
    if (IsStarted())
        AddedToScene();
}

void SaveProgressView::AddedToScene()
{
    if (_viewAnimation)
        _viewAnimation->AnimateShow();
    auto* user = UserManager::Instance();
    // With no user manager the inner test is false, so the button stays visible.
    if (buttonFacebook)
        buttonFacebook->Owner()->SetActive(!(user && user->IsAuthorizedWithFacebook()));
    // Needs iOS as well as an account not yet authorized with Apple.
    if (buttonApple)
        buttonApple->Owner()->SetActive(MobileDeviceHelper::IsIOS() && !(user && user->IsAuthorizedWithApple()));
}

void SaveProgressView::FacebookSessionCame()
{
    engine::Debug::Log("SYNCING USER DATA WITH FACEBOOK!!!!!");
    auto* user = UserManager::Instance();
    auto* login = LoginManager::Instance();
    if (!user || !login)
        return;
    // A user with no linked Facebook is linked to the session; without session data the call gets
    // an empty optional instead of JSON.
    if (!user->HasLinkedFacebook()) {
        const auto& session = login->CurrentFacebookSessionData();
        UserServices::LinkFacebookWithGuest(session ? std::optional(session->ToJson()) : std::nullopt);
        return;
    }
    const auto& session = login->CurrentFacebookSessionData();
    // A stored FbUid of "100" against a session Uid of "200" means another account, so the app
    // restarts. Equal ids, or no session at all, fall through to the log.
    if (session && user->FbUid != session->Uid) {
        SwitchAccount();
        return;
    }
    engine::Debug::Log("User has already linked account, no worries.");
}

void SaveProgressView::SwitchAccount()
{
    engine::Debug::Log("OnFacebookSessionChanged");
    // Set before the restart, because the OnDisconnected handler reads it to tell this drop from
    // an ordinary one.
    if (auto* login = LoginManager::Instance())
        login->SwitchedAccount = true;
    if (auto* network = NetworkManager::Instance())
        network->RestartAppWithNewSession();
}

void SaveProgressView::SetButtonsInteractable(bool interactable)
{
    for (auto* button : { buttonFacebook, buttonApple })
        if (button)
            button->SetInteractable(interactable);
}

engine::Task<> SaveProgressView::Linked(int64_t reward)
{
    Handle<SaveProgressView> self(this);
    auto* user = UserManager::Instance();
    // An event that arrives with neither provider linked leaves the popup open and shows no
    // reward.
    if (!user || (!user->HasLinkedFacebook() && !user->HasLinkedFirebase))
        co_return;
    // Blocks a second login while the popup is animating away.
    SetButtonsInteractable(false);
    if (_viewAnimation)
        co_await _viewAnimation->AnimateHide(true);
    else
        Hide();
    // The reward comes after the popup has been hidden, and zero or less ends here. After the wait
    // only the copied reward and the view manager are used.
    if (reward <= 0)
        co_return;
    if (auto* views = ViewManager::Instance())
        views->RewardChipAdded(reward, [] {});
}

namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;

constexpr engine::Color Social { 0.23f, 0.35f, 0.6f, 1 };
constexpr engine::Color Apple { 0.08f, 0.08f, 0.09f, 1 };

}

SaveProgressView* BuildSaveProgressView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Save Progress", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    auto* panel = W::Panel("Save Panel", root, Centre, { 0, 0 }, { 1000, 700 });
    auto* title = W::Label("Title", panel->Owner(), Top, { 0, -70 }, { 900, 80 }, "Save your progress", 52);
    W::Label("Reason", panel->Owner(), Top, { 0, -150 }, { 880, 80 },
        "Your chips and levels live only on this device. Link an account to keep them everywhere.", 28);
    auto* prize = W::Panel("Prize", panel->Owner(), Centre, { 0, 40 }, { 620, 120 }, Felt);
    W::Label("Prize Caption", prize->Owner(), { 0, 0.5f }, { 150, 0 }, { 260, 80 }, "Link bonus", 32, TextAnchor::MiddleLeft, Cream);
    auto* count = W::Label("Prize Chips", prize->Owner(), { 1, 0.5f }, { -160, 0 }, { 280, 90 }, "0", 52, TextAnchor::MiddleRight, Gold);
    auto* increasing = count->Owner()->AddComponent<IncreasingText>();
    increasing->_animateOnEnable = false;
    auto* view = root->AddComponent<SaveProgressView>();
    view->SetKey(ViewKey::SaveProgress);
    view->textChips = increasing;
    view->buttonFacebook = W::LabelledButton("Link Facebook", panel->Owner(), { 0.5f, 0 }, { 0, 200 }, { 560, 90 }, "Continue with Facebook", Social);
    view->buttonApple = W::LabelledButton("Link Apple", panel->Owner(), { 0.5f, 0 }, { 0, 90 }, { 560, 90 }, "Sign in with Apple", Apple);
    auto* animation = root->AddComponent<ViewAnimation>();
    // The view calls AnimateShow itself from AddedToScene, so the animation is not left to start
    // on its own.
    animation->manualStart = true;
    animation->background = W::FadeGroup(backdrop->Owner());
    animation->title = title->Owner()->GetComponent<engine::RectTransform>();
    animation->content = W::FadeGroup(panel->Owner());
    // The close button is given to the animation; the view keeps no pointer to it and binds no
    // handler.
    animation->closeButtons.push_back(
        W::LabelledButton("Close Save Progress", panel->Owner(), { 1, 1 }, { -55, -55 }, { 76, 76 }, "X", W::Palette::Decline));
    return view;
}

}
