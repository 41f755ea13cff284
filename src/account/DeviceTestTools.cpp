/*
 * Builds and runs two administrator tools: a grid of buttons that play haptics and a button that
 * orders a store product. Each build function creates a holder with the component on it and stores
 * the visible part in display. The component shows or hides display when it is added to the scene,
 * and listens for clicks while enabled. Admin rights are read again at each click, so a user who
 * loses them while the panel is up can no longer use it.
 */
#include "account/DeviceTestTools.h"

#include "account/AccountLook.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "net/UserServices.h"
#include "platform/Billing.h"
#include "platform/Haptics.h"
#include "ui/WidgetFactory.h"

#include <array>

namespace qb {

namespace {

// With no user manager nobody is an administrator, so the tools stay hidden and do nothing.
bool IsAdmin()
{
    auto* user = UserManager::Instance();
    return user && user->IsAdmin;
}

void Play(platform::HapticPreset preset) { platform::Haptics::Current().Play(preset); }

// Switches only the display, a child of the object that holds the component, so the component
// itself stays active when its panel is hidden.
void Show(engine::GameObject* display)
{
    if (display)
        display->SetActive(IsAdmin());
}

}

void VibrationTester::Constant(float seconds)
{
    platform::Haptics::Current().Play(platform::HapticPattern { platform::HapticPattern::Kind::Constant, 1, 0, seconds });
}

void VibrationTester::Failure() { Play(platform::HapticPreset::Failure); }
void VibrationTester::Success() { Play(platform::HapticPreset::Success); }
void VibrationTester::Warning() { Play(platform::HapticPreset::Warning); }
void VibrationTester::Selection() { Play(platform::HapticPreset::Selection); }
void VibrationTester::SoftImpact() { Play(platform::HapticPreset::SoftImpact); }
void VibrationTester::LightImpact() { Play(platform::HapticPreset::LightImpact); }
void VibrationTester::MediumImpact() { Play(platform::HapticPreset::MediumImpact); }
void VibrationTester::HeavyImpact() { Play(platform::HapticPreset::HeavyImpact); }
void VibrationTester::RigidImpact() { Play(platform::HapticPreset::RigidImpact); }
void VibrationTester::NoPreset() { Play(platform::HapticPreset::None); }

void VibrationTester::Emphasis()
{
    platform::Haptics::Current().Play(platform::HapticPattern { platform::HapticPattern::Kind::Emphasis, 1, 0, 0 });
}

void VibrationTester::WhenAddedToScene() { Show(display); }

// Wires the pairs that bindings holds at this moment; a pair added later gets its handler at the
// next enable. WhenDisabled empties _listeners, without which each new enable would add a second
// handler and one click would play twice.
void VibrationTester::WhenEnabled()
{
    // The handler takes its own copy of the action, because the loop's names are gone by the time
    // a click arrives.
    for (const auto& [button, action] : bindings)
        if (button)
            _listeners += button->OnClick.Subscribe([action = action] {
                if (IsAdmin())
                    action();
            });
}

// Public, so it checks the rights itself instead of relying on the button being hidden.
void PiggyBankTestButton::Order()
{
    if (!IsAdmin())
        return;
    // Asked before the server call, so a device that cannot pay leaves no order behind.
    if (!platform::Billing::Current().CanMakePayments()) {
        engine::Debug::Log("Test purchase skipped: this device cannot make payments");
        return;
    }
    UserServices::CreateMobileOrder(productId);
}

void PiggyBankTestButton::WhenAddedToScene() { Show(display); }

void PiggyBankTestButton::WhenEnabled()
{
    if (button)
        _onClick = button->OnClick.Subscribe([this] { Order(); });
}

namespace {

using W = WidgetFactory;
using engine::Vector2;

// A plain function pointer, not std::function, lets the whole table be constexpr. The name goes to
// the button's object, the label is its caption.
struct Haptic {
    const char* name;
    const char* label;
    void (*play)();
};

// The order here is the order on screen, four to a row. Constant needs a duration, so a lambda
// without captures wraps it and converts to the pointer type.
constexpr std::array<Haptic, 12> Haptics { {
    { "Haptic Constant", "Constant", [] { VibrationTester::Constant(VibrationTester::ConstantSeconds); } },
    { "Haptic Failure", "Failure", &VibrationTester::Failure },
    { "Haptic Success", "Success", &VibrationTester::Success },
    { "Haptic Warning", "Warning", &VibrationTester::Warning },
    { "Haptic Selection", "Selection", &VibrationTester::Selection },
    { "Haptic Soft", "Soft impact", &VibrationTester::SoftImpact },
    { "Haptic Light", "Light impact", &VibrationTester::LightImpact },
    { "Haptic Medium", "Medium impact", &VibrationTester::MediumImpact },
    { "Haptic Heavy", "Heavy impact", &VibrationTester::HeavyImpact },
    { "Haptic Rigid", "Rigid impact", &VibrationTester::RigidImpact },
    { "Haptic None", "No preset", &VibrationTester::NoPreset },
    { "Haptic Emphasis", "Emphasis", &VibrationTester::Emphasis },
} };

constexpr int Columns = 4;
constexpr Vector2 HapticButton { 270, 62 };
constexpr float Gap = 14;

}

VibrationTester* BuildVibrationTester(engine::GameObject* parent, Vector2 position)
{
    // 4 * 270 + 3 * 14 = 1122: the gaps lie only between columns.
    const float width = Columns * HapticButton.x + (Columns - 1) * Gap;
    // 12 / 4 = 3 rows. The division drops a remainder, so the count must stay a multiple of
    // Columns: 13 entries would still give 3 here while the loop below starts a fourth row.
    const int rows = static_cast<int>(Haptics.size()) / Columns;
    // The first 50 units are for the title: 50 + 3 * (62 + 14) = 278.
    const float height = 50 + rows * (HapticButton.y + Gap);
    auto* holder = engine::RectTransform::CreateObject("Vibration Tester", parent);
    holder->Place(look::Centre, position, { width, height });
    auto* tester = holder->Owner()->AddComponent<VibrationTester>();
    auto* display = engine::RectTransform::CreateObject("Haptics", holder->Owner());
    display->Stretch();
    tester->display = display->Owner();
    W::Label("Haptics Title", display->Owner(), look::Top, { 0, -20 }, { width, 40 }, "Haptics", 28, engine::TextAnchor::MiddleLeft,
        look::Faint);
    for (size_t i = 0; i < Haptics.size(); ++i) {
        const float column = static_cast<float>(i % Columns);
        const float row = static_cast<float>(i / Columns);
        // Offsets from the top middle. Column 0 is at -561 + 135 = -426 and column 3 at -426 + 3 *
        // 284 = 426, so the grid is symmetric; the rows are at -81, -157 and -233.
        const Vector2 at { -width / 2 + HapticButton.x / 2 + column * (HapticButton.x + Gap),
            -50 - HapticButton.y / 2 - row * (HapticButton.y + Gap) };
        auto* button = W::LabelledButton(Haptics[i].name, display->Owner(), look::Top, at, HapticButton, Haptics[i].label,
            W::Palette::Neutral);
        tester->bindings.emplace_back(button, Haptics[i].play);
    }
    return tester;
}

PiggyBankTestButton* BuildPiggyBankTestButton(engine::GameObject* parent, Vector2 position, std::string productId)
{
    auto* holder = engine::RectTransform::CreateObject("Piggy Bank Test", parent);
    holder->Place(look::Centre, position, { 500, 84 });
    auto* test = holder->Owner()->AddComponent<PiggyBankTestButton>();
    test->productId = std::move(productId);
    test->button = W::LabelledButton("Test Piggy Bank", holder->Owner(), look::Centre, { 0, 0 }, { 500, 84 }, "Buy test piggy bank",
        W::Palette::Accept);
    // The button is the whole display here, so hiding it leaves the holder and this component in
    // place.
    test->display = test->button->Owner();
    return test;
}

}
