#pragma once

#include "account/AccountAnswers.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/AccountSettings.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "platform/Haptics.h"
#include "support/UiInput.h"
#include "table/model/TableFixture.h"
#include "table/screen/ChatManager.h"
#include "table/screen/EmojiManager.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#ifdef QB_HAVE_ART
#include "table/screen/art/SocialArt.h"
#endif

namespace qb::test {

// The table model of TableFixture with the table screen's surroundings: a navigator with
// a page and a popup canvas on a 1920 x 1080 screen, a board on the page canvas for the
// widgets, the chat relay and the emoji catalogue, and the pictures where art is built.
class SeatFixture : public TableFixture {
protected:
    template <class Builder>
    auto* AddScreen(Builder build)
    {
        engine::BuildScope scope;
        auto* view = build(popups);
        navigator->AddView(view);
        return view;
    }

    void SetUp() override
    {
        TableFixture::SetUp();
        engine::Screen::SetSize(1920, 1080);
#ifdef QB_HAVE_ART
        SocialArt::RegisterAll();
#endif
        auto* ui = engine::GameObject::Create("UI");
        navigator = ui->AddComponent<ViewManager>();
        pages = MakeCanvas("Page Canvas", 0, ui);
        popups = MakeCanvas("Popup Canvas", 1, ui);
        InstallFeedback();
        PlayerPicturesSeam.Install(std::make_shared<AccountPlayerPictures>());
        auto* systems = engine::GameObject::Create("Social");
        systems->AddComponent<ChatManager>();
        systems->AddComponent<EmojiManager>();
        toast = AddScreen(BuildToastView);
        auto* board = engine::RectTransform::CreateObject("Board", pages);
        board->Stretch();
        this->board = board->Owner();
    }

    void TearDown() override
    {
        platform::Haptics::Install(nullptr);
        engine::Screen::Reset();
        TableFixture::TearDown();
    }

    // Builds inside a build scope, as a scene would, then steps a frame so that it starts.
    template <class Builder>
    auto Build(Builder build)
    {
        decltype(build()) built;
        {
            engine::BuildScope scope;
            built = build();
        }
        Step();
        return built;
    }

    void Seconds(double seconds) { Run(seconds); }
    // Lays the screens out as a drawn frame would, so that taps aim where things are.
    static void LayOut() { engine::LayoutRebuilder::RebuildAll(); }

    // Sounds played one frame after they are asked for, by path; the loop channel's clip.
    std::vector<std::string> OneShots() const { return engine::Audio::Recording()->OneShots(); }
    std::string Looping() const { return engine::Audio::Recording()->LoopingOn("SoundLoop"); }
    static std::string Path(SoundKey key) { return SoundClips::Path(key); }
    std::vector<platform::HapticPreset> Haptics() const { return haptics->Presets(); }

    // The message of the toast on screen, or empty.
    std::string ToastShown() const
    {
        return toast && toast->Owner()->ActiveInHierarchy() && toast->textMessage ? toast->textMessage->GetText() : std::string();
    }

    ViewManager* navigator { nullptr };
    ToastView* toast { nullptr };
    engine::GameObject* pages { nullptr };
    engine::GameObject* popups { nullptr };
    engine::GameObject* board { nullptr };
    std::shared_ptr<platform::LocalHaptics> haptics;

private:
    // Sound effects and vibration switched on, sounds recorded and haptics logged.
    struct AllOn final : AccountSettings {
        Switches Current() const override { return { true, true, true }; }
        engine::Subscription OnSettingsUpdated(std::function<void()>) override { return {}; }
    };

    void InstallFeedback()
    {
        AccountSettingsSeam.Install(std::make_shared<AllOn>());
        haptics = std::make_shared<platform::LocalHaptics>();
        platform::Haptics::Install(haptics);
        SoundClips::RegisterAll();
        engine::BuildScope scope;
        auto* feedback = engine::GameObject::Create("Feedback");
        SoundClips::FillSlots(*feedback->AddComponent<SoundManager>());
        feedback->AddComponent<VibrationManager>()->SetVibrationsEnabled(true);
    }

    static engine::GameObject* MakeCanvas(const char* name, int order, engine::GameObject* parent)
    {
        auto* rect = engine::RectTransform::CreateObject(name, parent);
        rect->Owner()->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return rect->Owner();
    }
};

}
