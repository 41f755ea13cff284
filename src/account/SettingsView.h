#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Seam.h"
#include "ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class Toggle;
}

namespace qb {

class PanelAnimation;

// Starts the tutorial game; the table layer answers.
class TutorialLauncher {
public:
    virtual ~TutorialLauncher() = default;
    virtual void StartTutorial() = 0;
};

namespace detail {
struct NoTutorialLauncher final : TutorialLauncher {
    void StartTutorial() override {}
};
}

inline engine::Seam<TutorialLauncher> TutorialLauncherSeam { "TutorialLauncher", std::make_shared<detail::NoTutorialLauncher>() };

// An on/off switch whose knob slides across its track and whose colours change with it.
class SwitchToggle final : public engine::Component {
public:
    static constexpr float KnobSeconds = 0.4f;
    static constexpr float TrackSeconds = 0.6f;

    engine::Toggle* toggle { nullptr };
    engine::RectTransform* handle { nullptr };
    engine::Color backgroundActiveColor { 0.18f, 0.55f, 0.34f, 1 };
    engine::Color handleActiveColor { 1, 1, 1, 1 };
    engine::Event<bool> OnChange;

protected:
    void Awake() override;
    void OnDestroy() override { _listener.Reset(); }

private:
    void AnimateTo(bool on);

    engine::Vector2 _handlePosition;
    engine::Image* _backgroundImage { nullptr };
    engine::Image* _handleImage { nullptr };
    engine::Color _backgroundDefaultColor;
    engine::Color _handleDefaultColor;
    engine::Subscription _listener;
};

// The in-app contact form, for devices that cannot send mail.
class SettingsContactUs final : public engine::Component {
public:
    // The e-mail and the message, each trimmed.
    static inline engine::Event<const std::string&, const std::string&> OnContactUsSubmitted;

    engine::InputField* _inputEmail { nullptr };
    engine::InputField* _inputDetails { nullptr };
    engine::Button* _btnSubmit { nullptr };
    engine::Button* _btnClose { nullptr };

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    engine::SubscriptionSet _listeners;
};

// The settings popup: six account switches, tutorial, support, privacy policy, log out,
// account deletion, the version and the device id (masked: it signs the guest in). The
// word is sent when the screen closes, only if it changed.
class SettingsView final : public View {
public:
    static constexpr const char* SupportAddress = "support@quillbrook.invalid";
    static constexpr const char* PrivacyPolicyUrl = "https://quillbrook.invalid/privacy";
    // A whole number from low to high inclusive, for the deletion quiz; tests replace it.
    static inline std::function<int(int low, int high)> RandomInt;

    engine::Toggle* gameRequestsToggle { nullptr };
    engine::Toggle* _soundToggle { nullptr };
    engine::Toggle* _friendToggle { nullptr };
    engine::Toggle* _challengeToggle { nullptr };
    engine::Toggle* _vibrateToggle { nullptr };
    engine::Toggle* _musicToggle { nullptr };
    engine::Toggle* _devModeToggle { nullptr };
    engine::Button* buttonLogout { nullptr };
    engine::Button* buttonContactUs { nullptr };
    engine::Button* buttonClose { nullptr };
    engine::Button* buttonDeleteAccount { nullptr };
    engine::Button* buttonTutorial { nullptr };
    engine::Button* buttonDevHammer { nullptr };
    engine::Button* buttonPrivacyPolicy { nullptr };
    engine::Text* textAnonPlayerId { nullptr };
    engine::Text* textAppVersion { nullptr };
    SettingsContactUs* _contactUsPopUp { nullptr };
    engine::GameObject* devModeContainer { nullptr };
    // The language flags, for administrators.
    engine::GameObject* flagSelector { nullptr };

    int GetCurrentSettings() const;
    void UpdateToggles(int settings);
    // The device id with all but its last four characters hidden.
    static std::string MaskedDeviceId(const std::string& deviceId);
    // The support mail's body: the account's tag, the version and the masked device id.
    static std::string SupportMailBody();

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();
    void BindToggles();
    void BindButtons();
    void SyncSettings();
    void Close();
    void Logout();
    void DeleteAccount();
    void ContactUs();
    void ContactUsSubmitted(const std::string& email, const std::string& message);

    int _settings { 0 };
    PanelAnimation* _panelAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

SettingsView* BuildSettingsView(engine::GameObject* canvas);

}
