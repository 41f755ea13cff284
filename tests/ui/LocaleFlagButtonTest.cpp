/*
 * Checks that a flag button switches the current language when clicked and shows by its opacity
 * whether its language is the current one. Each test builds flags through one helper, lets a frame
 * pass, then raises clicks or toggles the object and reads the image colour. The language is
 * static state shared by all tests, so the teardown clears it.
 */
#include "ui/LocaleFlagButton.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/Bootstrapper.h"
#include "support/EngineFixture.h"

namespace qb {
namespace {

class LocaleFlagButtonTest : public test::EngineTest {
protected:
    void TearDown() override
    {
        engine::Localization::Clear();
        EngineTest::TearDown();
    }

    engine::GameObject* Flag(const char* language, engine::GameObject* selector)
    {
        auto* object = engine::GameObject::Create(language, selector);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        // The language is set only after the component exists, so a flag is complete once this
        // returns and before the test steps a frame.
        object->AddComponent<LocaleFlagButton>()->language = language;
        return object;
    }

    static engine::Color ColorOf(engine::GameObject* flag) { return flag->GetComponent<engine::Image>()->GetColor(); }
};

TEST_F(LocaleFlagButtonTest, TheCurrentLanguageIsDrawnOpaque)
{
    Bootstrapper::Execute();
    auto* selector = engine::GameObject::Create("Flags");
    selector->AddComponent<FlagLocaleSelector>();
    auto* english = Flag("English", selector);
    auto* turkish = Flag("Turkish", selector);
    Step();
    EXPECT_EQ(ColorOf(english), engine::Color::White());
    EXPECT_EQ(ColorOf(turkish), (engine::Color { 1, 1, 1, 0.5f }));

    // One click must repaint both flags, and at once: no frame is stepped before the colours are
    // read.
    turkish->GetComponent<engine::Button>()->OnClick.Raise();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Turkish");
    EXPECT_EQ(ColorOf(turkish), engine::Color::White());
    EXPECT_EQ(ColorOf(english), (engine::Color { 1, 1, 1, 0.5f }));
}

TEST_F(LocaleFlagButtonTest, ReenablingDoesNotSubscribeTwice)
{
    auto* german = Flag("German", nullptr);
    Step();
    german->SetActive(false);
    german->SetActive(true);
    int changes = 0;
    // Subscribed after the toggling, so the count covers only the clicks raised below.
    auto subscription = engine::Localization::OnLanguageChanged.Subscribe([&] { ++changes; });
    german->GetComponent<engine::Button>()->OnClick.Raise();
    EXPECT_EQ(changes, 1);

    german->SetActive(false);
    german->GetComponent<engine::Button>()->OnClick.Raise();
    EXPECT_EQ(changes, 1);
}

TEST_F(LocaleFlagButtonTest, RefreshesWhenEnabledAgain)
{
    auto* french = Flag("French", nullptr);
    Step();
    french->SetActive(false);
    engine::Localization::SetCurrentLanguage("French");
    // An inactive flag keeps its old colour when the language changes; switching it on repaints it
    // without a frame.
    EXPECT_EQ(ColorOf(french), (engine::Color { 1, 1, 1, 0.5f }));
    french->SetActive(true);
    EXPECT_EQ(ColorOf(french), engine::Color::White());
}

}
}
