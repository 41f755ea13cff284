/*
 * Runs the settings screen, where switches act on the device at once but reach the account as one
 * combined word when the view is disabled. OnEnable remembers the account's word as a baseline,
 * Fill sets the switches from it, and SyncSettings sends the new word through SettingsSync only if
 * it differs. The buttons lead to the tutorial, support, logout and account deletion, the last two
 * behind an alert. SwitchToggle animates each switch, and SettingsContactUs is the form used when
 * the device cannot send mail. The builders at the end create the widgets and wire them to the
 * view.
 */
#include "account/SettingsView.h"

#include "account/AccountTypes.h"
#include "account/LanguageFlags.h"
#include "account/LoginManager.h"
#include "account/SettingsSync.h"
#include "account/UserManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/NotificationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"
#include "platform/MailComposer.h"
#include "ui/PanelAnimation.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"
#include "ui/ViewManager.h"

#include <random>

namespace qb {

namespace {

using engine::Toggle;

const char* TrueFalse(bool state) { return state ? "True" : "False"; }

ViewManager* Views() { return ViewManager::Instance(); }

// Both ends are included, so (2, 9) can give 2 as well as 9. The generator is seeded once, at the
// first call, and then reused.
int DefaultRandomInt(int low, int high)
{
    static std::mt19937 generator { std::random_device {}() };
    return std::uniform_int_distribution<int>(low, high)(generator);
}

// The lambda is called on the spot, so the generator is installed during static initialization.
// The reset hook puts it back after a test has replaced RandomInt; the bool exists just to give
// the initializer something to set.
[[maybe_unused]] const bool RandomRestoredOnTestReset = [] {
    engine::Application::AddResetHook([] { SettingsView::RandomInt = DefaultRandomInt; });
    SettingsView::RandomInt = DefaultRandomInt;
    return true;
}();

void PlaySound(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key, 1);
}

}

void SwitchToggle::Awake()
{
    if (!toggle)
        toggle = GetComponent<Toggle>();
    // Without a handle or a toggle nothing is subscribed, and the switch works without animation
    // or sound.
    if (!handle || !toggle)
        return;
    // The position and colours found here become the off state, so the knob has to be built on its
    // off side and the images in their off colours.
    _handlePosition = handle->AnchoredPosition();
    _backgroundImage = handle->ParentRect() ? handle->ParentRect()->GetComponent<engine::Image>() : nullptr;
    _handleImage = handle->GetComponent<engine::Image>();
    _backgroundDefaultColor = _backgroundImage ? _backgroundImage->GetColor() : engine::Color::White();
    _handleDefaultColor = _handleImage ? _handleImage->GetColor() : engine::Color::White();
    _listener = toggle->OnValueChanged.Subscribe([this](bool on) {
        PlaySound(SoundKey::SwitchToggle);
        AnimateTo(on);
    });
    // A toggle that is already on is brought to its on look without the sound, though OnChange is
    // still raised.
    if (toggle->IsOn())
        AnimateTo(true);
}

void SwitchToggle::AnimateTo(bool on)
{
    // Tweens still running from an earlier tap are stopped first; otherwise two would pull the
    // same knob or image in different directions.
    UiTweens::Stop(handle);
    // The on position mirrors the off one about the anchor: a knob built at (-34, 0) goes to (34,
    // 0).
    const engine::Vector2 knob = on ? _handlePosition * -1.0f : _handlePosition;
    UiTweens::MoveLocal(handle, { knob.x, knob.y, 0 }, KnobSeconds).SetEase(engine::Ease::InOutBack);
    if (_backgroundImage) {
        UiTweens::Stop(_backgroundImage);
        UiTweens::Colour(_backgroundImage, on ? backgroundActiveColor : _backgroundDefaultColor, TrackSeconds);
    }
    if (_handleImage) {
        UiTweens::Stop(_handleImage);
        UiTweens::Colour(_handleImage, on ? handleActiveColor : _handleDefaultColor, KnobSeconds);
    }
    // Raised as soon as the tweens have started, so listeners do not wait for the knob to arrive.
    OnChange.Raise(on);
}

void SettingsContactUs::OnEnable()
{
    if (_btnSubmit)
        _listeners += _btnSubmit->OnClick.Subscribe([this] {
            // The event is static, so the form needs no pointer to SettingsView, which listens
            // while it is enabled. Both texts are trimmed, and a missing field counts as empty.
            OnContactUsSubmitted.Raise(TrimmedText(_inputEmail ? _inputEmail->GetText() : ""),
                TrimmedText(_inputDetails ? _inputDetails->GetText() : ""));
        });
    // Cancelling only deactivates the form; the typed text is not cleared here.
    if (_btnClose)
        _listeners += _btnClose->OnClick.Subscribe([this] { Owner()->SetActive(false); });
}

// Builds the word by OR-ing one value per switch that is on. With just sound and music on, the
// result is SoundFX | Music. A switch that was not wired counts as off, and the development switch
// is no part of the word.
int SettingsView::GetCurrentSettings() const
{
    auto bit = [](const Toggle* toggle, int value) { return toggle && toggle->IsOn() ? value : 0; };
    return bit(gameRequestsToggle, AppSettings::GameRequests) | bit(_soundToggle, AppSettings::SoundFX)
        | bit(_friendToggle, AppSettings::FriendRequests) | bit(_challengeToggle, AppSettings::ChallengeRequests)
        | bit(_vibrateToggle, AppSettings::Vibration) | bit(_musicToggle, AppSettings::Music);
}

// The reverse of GetCurrentSettings: the two must list the same switch and value pairs, or a word
// would change by being shown and read back.
void SettingsView::UpdateToggles(int settings)
{
    auto set = [settings](Toggle* toggle, int value) {
        if (toggle)
            toggle->SetIsOn((settings & value) != 0);
    };
    set(gameRequestsToggle, AppSettings::GameRequests);
    set(_soundToggle, AppSettings::SoundFX);
    set(_friendToggle, AppSettings::FriendRequests);
    set(_challengeToggle, AppSettings::ChallengeRequests);
    set(_vibrateToggle, AppSettings::Vibration);
    set(_musicToggle, AppSettings::Music);
}

std::string SettingsView::MaskedDeviceId(const std::string& deviceId)
{
    constexpr size_t Shown = 4;
    // Short ids are starred out whole, so "ABC" becomes "***". The test also keeps the unsigned
    // subtraction below from wrapping round when fewer than four characters are there.
    if (deviceId.size() <= Shown)
        return std::string(deviceId.size(), '*');
    // The length is kept and the last four characters stay readable: "ABCDEFGH" becomes
    // "****EFGH".
    return std::string(deviceId.size() - Shown, '*') + deviceId.substr(deviceId.size() - Shown);
}

std::string SettingsView::SupportMailBody()
{
    auto* user = UserManager::Instance();
    const std::string tag = user ? user->UserTag : "";
    const std::string device = user && user->DeviceId ? MaskedDeviceId(*user->DeviceId) : "";
    // The blank lines at the top leave the player room to write above the support details. The
    // device id goes in masked, and is empty if there is none.
    return "\n\n\n\n--- Please DO NOT delete the following lines, as they will help us resolve your issue ---\n\nTag: " + tag
        + "\nVersion: " + engine::Application::Version() + "\nDevice: " + device;
}

void SettingsView::Awake() { _panelAnimation = GetComponent<PanelAnimation>(); }

void SettingsView::Start()
{
    SetIsStarted(true);
    Fill();
}

void SettingsView::OnEnable()
{
    BindToggles();
    BindButtons();
    _listeners += SettingsContactUs::OnContactUsSubmitted.Subscribe(
        [this](const std::string& email, const std::string& message) { ContactUsSubmitted(email, message); });
    auto* user = UserManager::Instance();
    // The baseline for SyncSettings. It is taken at each opening, so later changes are measured
    // against the account's word at that time.
    _settings = user ? user->Settings() : AppSettings::All;
    if (IsStarted())
        Fill();
}

void SettingsView::OnDisable()
{
    // Toggle handlers go first, then the word is sent once for the whole visit, however many
    // switches were moved.
    _listeners.Reset();
    SyncSettings();
}

void SettingsView::Fill()
{
    auto* user = UserManager::Instance();
    // Without a user there is no word to show, so the widgets stay as they are.
    if (!user)
        return;
    UpdateToggles(user->Settings());
    // With no device id the label reads just "d".
    if (textAnonPlayerId)
        textAnonPlayerId->SetText("d" + MaskedDeviceId(user->DeviceId.value_or("")));
    if (textAppVersion)
        textAppVersion->SetText("v" + engine::Application::Version());
    if (buttonLogout)
        buttonLogout->Owner()->SetActive(true);
    // The contact form starts each opening hidden, even if it was left open before.
    if (_contactUsPopUp)
        _contactUsPopUp->Owner()->SetActive(false);
    // Set without notice, because the handler in BindToggles would switch the debugger and ask for
    // notification permission merely by filling the screen.
    if (_devModeToggle)
        _devModeToggle->SetIsOnWithoutNotify(user->InDevelopmentMode);
    if (devModeContainer)
        devModeContainer->SetActive(user->IsAdmin);
    // The flag selector is built outside devModeContainer, so it has to be hidden from other users
    // separately.
    if (flagSelector)
        flagSelector->SetActive(user->IsAdmin);
}

// These handlers carry only the immediate effects. The challenge switch has none and is left out;
// its state still reaches the account through GetCurrentSettings.
void SettingsView::BindToggles()
{
    auto on = [this](Toggle* toggle, std::function<void(bool)> effect) {
        if (toggle)
            _listeners += toggle->OnValueChanged.Subscribe(std::move(effect));
    };
    on(_soundToggle, [](bool state) {
        engine::Debug::Log(std::string("OnSoundsChanged ") + TrueFalse(state));
        if (auto* sound = SoundManager::Instance())
            sound->SetSoundFXEnabled(state);
    });
    // Only logged here; the choice takes effect through the settings word.
    on(_friendToggle, [](bool state) { engine::Debug::Log(std::string("OnFriendRequestsChanged ") + TrueFalse(state)); });
    on(_musicToggle, [](bool state) {
        if (auto* sound = SoundManager::Instance())
            sound->SetMusicEnabled(state);
    });
    on(_vibrateToggle, [](bool state) {
        if (auto* vibration = VibrationManager::Instance())
            vibration->SetVibrationsEnabled(state);
    });
    on(gameRequestsToggle, [](bool state) {
        if (auto* user = UserManager::Instance())
            user->IsGameRequestsEnabled = state;
    });
    on(_devModeToggle, [](bool state) {
        auto* user = UserManager::Instance();
        // Admin rights are tested again at the moment of the change, not just when Fill decides
        // whether to show the switch.
        if (!user || !user->IsAdmin)
            return;
        user->InDevelopmentMode = state;
        if (auto* views = Views())
            views->ToggleDebugger(state);
        if (auto* notifications = NotificationManager::Instance())
            notifications->RequestPermissions();
    });
}

void SettingsView::BindButtons()
{
    auto on = [this](engine::Button* button, std::function<void()> action) {
        if (button)
            _listeners += button->OnClick.Subscribe(std::move(action));
    };
    on(buttonClose, [this] { Close(); });
    on(buttonTutorial, [this] {
        // The tutorial starts once the panel's hide animation has run, or straight away when there
        // is no animation.
        engine::FireAndForget([](SettingsView* view) -> engine::Task<> {
            if (view->_panelAnimation)
                co_await view->_panelAnimation->Hide();
            TutorialLauncherSeam->StartTutorial();
        }(this));
    });
    on(buttonContactUs, [this] { ContactUs(); });
    on(buttonPrivacyPolicy, [] { platform::MailComposer::Current().OpenUrl(PrivacyPolicyUrl); });
    on(buttonLogout, [this] { Logout(); });
    on(buttonDeleteAccount, [this] { DeleteAccount(); });
    on(buttonDevHammer, [] {
        auto* user = UserManager::Instance();
        // Tested left to right: a user must exist before IsAdmin is read, and a view manager
        // before Show is called.
        if (user && user->IsAdmin && Views())
            Views()->Show(ViewKey::Test);
    });
}

void SettingsView::Close()
{
    engine::Handle<SettingsView> self(this);
    // The coroutine gets the handle as a parameter, which is copied into its frame. After the wait
    // the handle is asked again, since the view may be gone by then.
    engine::FireAndForget([](engine::Handle<SettingsView> self) -> engine::Task<> {
        if (auto* view = self.Get(); view && view->_panelAnimation)
            co_await view->_panelAnimation->Hide();
        if (auto* view = self.Get())
            view->Hide();
    }(self));
}

void SettingsView::SyncSettings()
{
    // Until its first start the switches do not show the account's word yet.
    if (!IsStarted())
        return;
    const int current = GetCurrentSettings();
    // An unchanged word sends nothing, so opening and closing the screen costs no request. With a
    // baseline of 5 and switches that now give 7, the word 7 goes out.
    if (current == _settings)
        return;
    if (auto* views = Views())
        views->TestToast("Updating from " + std::to_string(_settings) + " to " + std::to_string(current));
    if (auto* sync = SettingsSync::Instance())
        sync->Send(current);
    // Moves the baseline on, so another disable with the same switches does not send the word
    // again.
    _settings = current;
}

void SettingsView::Logout()
{
    auto* user = UserManager::Instance();
    auto* views = Views();
    if (!views)
        return;
    // A missing user or username leaves the name in the title empty. "No" has an empty action, so
    // only "Yes" logs out.
    views->Alert("Logout from " + (user ? user->Username.value_or("") : std::string()),
        "Are you sure you want to logout from this account?", "No", {}, "Yes", [] {
            // The flag is raised before the restart, in the same order as when SaveProgressView
            // switches accounts.
            if (auto* login = LoginManager::Instance())
                login->SwitchedAccount = true;
            if (auto* network = NetworkManager::Instance())
                network->RestartApp(true, true);
        });
}

// Asks for a small multiplication before deleting, so that a careless tap on a usual yes button is
// not enough. The button with the right product deletes; the one with the wrong answer has no
// action.
void SettingsView::DeleteAccount()
{
    auto* views = Views();
    if (!views)
        return;
    const int a = RandomInt(2, 9);
    const int b = RandomInt(2, 9);
    const int product = a * b;
    // Factors run from 2 to 9, so the product is at least 4 and the decoy at least 2. For 7 x 8
    // the buttons read 56 and 54.
    const int decoy = product - 2;
    // Fifty of the hundred possible values pass, so each button order comes up about half the
    // time. The flag only picks the slot: in both branches below the product carries the deletion.
    const bool productDeclines = RandomInt(0, 99) >= 50;
    const std::string message = "This will delete all the progress you've made with this account.\n" + std::to_string(a)
        + " x " + std::to_string(b) + " = ?";
    PlaySound(SoundKey::Error);
    // Runs when the alert is answered, so it looks the view manager up again instead of keeping
    // the pointer from before.
    auto proceed = [] {
        if (auto* navigator = Views())
            navigator->Toast("Deleting account...");
        UserServices::DeleteUserAccount();
    };
    if (productDeclines)
        views->Alert("Are you sure", message, std::to_string(decoy), {}, std::to_string(product), proceed);
    else
        views->Alert("Are you sure", message, std::to_string(product), proceed, std::to_string(decoy), {});
}

void SettingsView::ContactUs()
{
    auto& mail = platform::MailComposer::Current();
    // Without a mail account the form opens instead, and its text comes back through
    // ContactUsSubmitted. With one, the letter goes through the composer and its result is only
    // logged.
    if (!mail.CanSendMail()) {
        if (_contactUsPopUp)
            _contactUsPopUp->Owner()->SetActive(true);
        return;
    }
    mail.Compose({ { SupportAddress }, "Feedback", SupportMailBody() }, [](platform::MailResult result) {
        engine::Debug::Log(std::string("Mail composer was closed. Result code: ") + platform::MailResultName(result));
    });
}

void SettingsView::ContactUsSubmitted(const std::string& email, const std::string& message)
{
    // The form closes and the thanks appear without waiting for an answer to the request.
    if (_contactUsPopUp)
        _contactUsPopUp->Owner()->SetActive(false);
    UserServices::ContactUs(email, message);
    if (auto* views = Views())
        views->Toast("Thanks for the feedback!");
}


namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;

// The switch and button columns are worked out from this width, so changing it moves them too.
constexpr Vector2 PanelSize { 1240, 1040 };
constexpr engine::Color TrackOff { 0.62f, 0.62f, 0.66f, 1 };
constexpr engine::Color Knob { 1, 1, 1, 1 };

// A labelled switch: the track carries the toggle, the knob starts on the off side.
Toggle* Switch(engine::GameObject* parent, const std::string& name, const std::string& label, Vector2 position)
{
    auto* row = engine::RectTransform::CreateObject(name, parent);
    row->Place(Centre, position, { 520, 76 });
    W::Label("Label", row->Owner(), { 0, 0.5f }, { 170, 0 }, { 340, 60 }, label, 32, TextAnchor::MiddleLeft);
    auto* track = W::Panel("Switch", row->Owner(), { 1, 0.5f }, { -70, 0 }, { 130, 60 }, TrackOff);
    auto* toggle = track->Owner()->AddComponent<Toggle>();
    // This offset is the off position that SwitchToggle mirrors, giving the knob a travel of 68
    // units, from -34 to 34.
    auto* knob = W::Panel("Knob", track->Owner(), Centre, { -34, 0 }, { 52, 52 }, Knob);
    // The knob lies over the track, which carries the toggle; with its raycast off, taps on the
    // knob reach the track.
    knob->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* animation = track->Owner()->AddComponent<SwitchToggle>();
    // SwitchToggle's Awake reads both pointers and does nothing without a handle, so they must be
    // set before it runs.
    animation->toggle = toggle;
    animation->handle = knob;
    return toggle;
}

engine::InputField* Input(engine::GameObject* parent, const std::string& name, const std::string& hint, Vector2 position, Vector2 size)
{
    auto* box = W::Panel(name, parent, Centre, position, size, engine::Color::White());
    auto* field = box->Owner()->AddComponent<engine::InputField>();
    // The typed text and the hint share one place and size, 30 units narrower than the box: a box
    // of 780 gets labels of 750.
    field->SetTextComponent(W::Label("Text", box->Owner(), Centre, { 0, 0 }, { size.x - 30, size.y }, "", 30, TextAnchor::MiddleLeft));
    field->SetPlaceholder(W::Label("Hint", box->Owner(), Centre, { 0, 0 }, { size.x - 30, size.y }, hint, 30, TextAnchor::MiddleLeft,
        { 0.55f, 0.55f, 0.6f, 1 }));
    return field;
}

SettingsContactUs* BuildContactForm(engine::GameObject* root)
{
    // Over the settings: a shade that takes the taps meant for them, and a framed form.
    auto* popup = engine::RectTransform::CreateObject("Contact Form", root);
    popup->Stretch();
    W::Backdrop(popup->Owner());
    // The frame is 12 units larger than the form each way and both are centred, which leaves a
    // dark border of 6 units all round.
    auto* frame = W::Panel("Frame", popup->Owner(), Centre, { 0, 0 }, { 912, 632 }, W::Palette::Ink);
    auto* form = W::Panel("Form", frame->Owner(), Centre, { 0, 0 }, { 900, 620 });
    W::Label("Title", form->Owner(), { 0.5f, 1 }, { 0, -60 }, { 800, 70 }, "Contact us", 44);
    // The component sits on the popup's root, so deactivating its owner hides the shade and the
    // form together.
    auto* contact = popup->Owner()->AddComponent<SettingsContactUs>();
    contact->_inputEmail = Input(form->Owner(), "Email", "Your e-mail (optional)", { 0, 130 }, { 780, 80 });
    contact->_inputDetails = Input(form->Owner(), "Details", "How can we help?", { 0, 10 }, { 780, 130 });
    contact->_btnSubmit = W::LabelledButton("Submit", form->Owner(), { 0.5f, 0 }, { 170, 80 }, { 300, 86 }, "Send", W::Palette::Accept);
    contact->_btnClose = W::LabelledButton("Cancel", form->Owner(), { 0.5f, 0 }, { -170, 80 }, { 300, 86 }, "Cancel", W::Palette::Neutral);
    return contact;
}

void BuildSwitches(SettingsView* view, engine::GameObject* panel)
{
    // Gives -1240 / 4 + 20 = -290, the middle of the left column. Rows follow at steps of 90.
    const float left = -PanelSize.x / 4 + 20;
    view->_soundToggle = Switch(panel, "Sound Row", "Sound effects", { left, 310 });
    view->_musicToggle = Switch(panel, "Music Row", "Music", { left, 220 });
    view->_vibrateToggle = Switch(panel, "Vibration Row", "Vibration", { left, 130 });
    view->gameRequestsToggle = Switch(panel, "Game Requests Row", "Game invitations", { left, 40 });
    view->_friendToggle = Switch(panel, "Friend Requests Row", "Friend requests", { left, -50 });
    view->_challengeToggle = Switch(panel, "Challenge Requests Row", "Challenge requests", { left, -140 });
}

void BuildButtons(SettingsView* view, engine::GameObject* panel)
{
    // Gives 1240 / 4 - 10 = 300. The buttons use the same heights as the first five switches, so
    // the two columns share their rows.
    const float right = PanelSize.x / 4 - 10;
    auto button = [&](const char* name, const char* label, float y, engine::Color colour) {
        return W::LabelledButton(name, panel, Centre, { right, y }, { 440, 80 }, label, colour);
    };
    view->buttonTutorial = button("Tutorial", "Replay tutorial", 310, W::Palette::Accept);
    view->buttonContactUs = button("Contact Us", "Contact support", 220, W::Palette::Neutral);
    view->buttonPrivacyPolicy = button("Privacy Policy", "Privacy policy", 130, W::Palette::Neutral);
    view->buttonLogout = button("Logout", "Log out", 40, W::Palette::Neutral);
    view->buttonDeleteAccount = button("Delete Account", "Delete account", -50, W::Palette::Decline);
}

void BuildAdminTools(SettingsView* view, engine::GameObject* panel)
{
    auto* admin = engine::RectTransform::CreateObject("Admin Tools", panel);
    admin->Place(Centre, { 0, -240 }, { PanelSize.x - 80, 90 });
    // Switch and test button share this container, so Fill can show or hide them with one call.
    view->devModeContainer = admin->Owner();
    view->_devModeToggle = Switch(admin->Owner(), "Development Mode Row", "Development mode", { -PanelSize.x / 4 + 60, 0 });
    view->buttonDevHammer = W::LabelledButton("Test Screen", admin->Owner(), Centre, { PanelSize.x / 4 - 50, 0 }, { 440, 80 },
        "Test screen", W::Palette::Neutral);
    view->flagSelector = BuildFlagLocaleSelector(panel, { 0, -370 });
}

}

SettingsView* BuildSettingsView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Settings", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    auto* panel = W::Panel("Panel", root, Centre, { 0, 0 }, PanelSize);
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -60 }, { 800, 80 }, "Settings", 52);
    auto* animation = root->AddComponent<PanelAnimation>();
    animation->_modal = W::FadeGroup(backdrop->Owner());
    // The backdrop's fade group and the panel are handed over separately, so the animation can
    // treat the shade and the content differently.
    animation->_content = panel;
    auto* view = root->AddComponent<SettingsView>();
    view->SetKey(ViewKey::Settings);
    view->buttonClose = W::LabelledButton("Close Settings", panel->Owner(), { 1, 1 }, { -60, -60 }, { 80, 80 }, "X", W::Palette::Decline);
    BuildSwitches(view, panel->Owner());
    BuildButtons(view, panel->Owner());
    BuildAdminTools(view, panel->Owner());
    const engine::Color faint { 0.4f, 0.4f, 0.45f, 1 };
    // Version and device id start empty; Fill writes them once a user exists.
    view->textAppVersion = W::Label("Version", panel->Owner(), { 0, 0 }, { 200, 36 }, { 360, 40 }, "", 24, TextAnchor::MiddleLeft, faint);
    view->textAnonPlayerId = W::Label("Device Id", panel->Owner(), { 1, 0 }, { -260, 36 }, { 480, 40 }, "", 24,
        TextAnchor::MiddleRight, faint);
    // Built last and under the root rather than the panel, because its shade has to cover the
    // whole settings screen.
    view->_contactUsPopUp = BuildContactForm(root);
    return view;
}

}
