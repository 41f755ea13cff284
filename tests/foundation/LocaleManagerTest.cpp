#include "foundation/LocaleManager.h"

#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "foundation/Bootstrapper.h"
#include "support/EngineFixture.h"

namespace qb {
namespace {

class LocaleManagerTest : public test::EngineTest {
protected:
    void TearDown() override
    {
        engine::Localization::Clear();
        engine::Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(LocaleManagerTest, StartUpLoadsTheTablesAndSelectsEnglish)
{
    engine::Localization::SetCurrentLanguage("Turkish");
    Bootstrapper::Execute();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    EXPECT_EQ(engine::Localization::Get("Table.YouStart"), "You start");
}

// The stored language is not applied: every start selects English.
TEST_F(LocaleManagerTest, StoredLanguageIsNotApplied)
{
    engine::PlayerPrefs::SetString("lang", "German");
    Bootstrapper::Execute();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

TEST_F(LocaleManagerTest, AFailingListenerDoesNotStopInit)
{
    bool raised = false;
    auto subscription = engine::Localization::OnLanguageChanged.Subscribe([&] {
        raised = true;
        throw std::runtime_error("listener failed");
    });
    LocaleManager::Instance()->Init();
    EXPECT_TRUE(raised);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

TEST_F(LocaleManagerTest, KeyboardShortcutsSwitchTheLanguageOnePerFrame)
{
    LocaleManager::Instance()->Init();
    engine::Input::PressKey(engine::KeyCode::T);
    engine::Input::PressKey(engine::KeyCode::E);
    int changes = 0;
    auto subscription = engine::Localization::OnLanguageChanged.Subscribe([&] { ++changes; });
    Step();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Turkish"); // T is tested first
    EXPECT_EQ(changes, 1);
    Step(); // a press lasts one frame
    EXPECT_EQ(changes, 1);
    engine::Input::PressKey(engine::KeyCode::E);
    Step();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

struct LanguageCase {
    const char* language;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.language; }

class LocaleManagerSelectTest : public LocaleManagerTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LocaleManagerSelectTest, SetLanguageSelectsAndNotifies)
{
    LocaleManager::Instance()->Init();
    int notices = 0;
    auto subscription = engine::Localization::OnLanguageChanged.Subscribe([&] { ++notices; });
    LocaleManager::Instance()->SetLanguage(GetParam().language);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), GetParam().language);
    EXPECT_EQ(notices, 1);
    // Languages without a table of their own read the English texts.
    EXPECT_EQ(engine::Localization::Get("Table.RoundNumber", { "4" }), "Round 4");
}

INSTANTIATE_TEST_SUITE_P(Languages, LocaleManagerSelectTest,
    testing::Values(LanguageCase { LocaleManager::English }, LanguageCase { LocaleManager::Turkish },
        LanguageCase { LocaleManager::German }, LanguageCase { LocaleManager::French },
        LanguageCase { LocaleManager::Italian }));

}
}
