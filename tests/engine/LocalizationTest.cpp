/*
 * Checks text lookup, argument filling, the language notice and the handling of bad tables.
 * Fixture tests work on small JSON tables in a fresh temporary folder, the last two on the default
 * folder. Loaded tables are static state, so tests that load them clear them afterwards.
 */
#include "engine/Localization.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class LocalizationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qb-locale-XXXXXX";
        _folder = mkdtemp(pattern);
        // "Two" mixes places out of order, a number without an argument, a name in braces and a
        // lone brace.
        Write("en.json", R"({"language":"English","texts":{"Table.RoundNumber":"Round {0}","Only.English":"E","Two":"{1} and {0} {2} {x} {"}})");
        Write("tr.json", R"({"language":"Turkish","texts":{"Table.RoundNumber":"Tur {0}"}})");
    }

    void TearDown() override
    {
        Localization::Clear();
        fs::remove_all(_folder);
    }

    // The temporary stream closes at the end of the statement, so the file is complete before
    // Load() reads it.
    void Write(const char* name, std::string_view text) { std::ofstream(_folder / name) << text; }

    fs::path _folder;
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageThenEnglishThenTheKey)
{
    ASSERT_TRUE(Localization::Load(_folder));
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string> { "English", "Turkish" }));
    EXPECT_EQ(Localization::Get("Table.RoundNumber", { "3" }), "Round 3");

    Localization::SetCurrentLanguage("Turkish");
    EXPECT_EQ(Localization::Get("Table.RoundNumber", { "3" }), "Tur 3");
    // Absent from the Turkish table, so the English text is used.
    EXPECT_EQ(Localization::Get("Only.English"), "E");

    ConsoleCapture console;
    EXPECT_EQ(Localization::Get("Missing.Key"), "Missing.Key");
    // Asked twice on purpose: the warning for a missing key is logged once, not per lookup.
    EXPECT_EQ(Localization::Get("Missing.Key"), "Missing.Key");
    EXPECT_FALSE(Localization::Has("Missing.Key"));
    EXPECT_EQ(console.Count(LogLevel::Warning), 1u);
}

TEST_F(LocalizationTest, ArgumentsFillNumberedPlaces)
{
    Localization::Load(_folder);
    // {1} takes "b" and {0} takes "a"; whatever has no matching argument stays in the text as
    // written.
    EXPECT_EQ(Localization::Get("Two", { "a", "b" }), "b and a {2} {x} {");
}

TEST_F(LocalizationTest, SettingTheLanguageRaisesTheNotice)
{
    int raised = 0;
    auto subscription = Localization::OnLanguageChanged.Subscribe([&] {
        ++raised;
        // The new language is already in place when the notice is raised, and a language without a
        // table is accepted.
        EXPECT_EQ(Localization::CurrentLanguage(), "German");
    });
    Localization::SetCurrentLanguage("German");
    EXPECT_EQ(raised, 1);
}

TEST_F(LocalizationTest, BadTablesAreLoggedAndSkipped)
{
    Write("broken.json", "{\"language\":");
    // Only the entry "A" is dropped for not being text; "B" from the same table stays usable.
    Write("wrong.json", R"({"language":"French","texts":{"A":1,"B":"b"}})");
    ConsoleCapture console;
    ASSERT_TRUE(Localization::Load(_folder));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "broken.json"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "'A'"));
    Localization::SetCurrentLanguage("French");
    EXPECT_EQ(Localization::Get("B"), "b");
}

TEST_F(LocalizationTest, AMissingFolderIsLogged)
{
    ConsoleCapture console;
    EXPECT_FALSE(Localization::Load(_folder / "absent"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "absent"));
    EXPECT_EQ(Localization::Get("Table.RoundNumber"), "Table.RoundNumber");
}

// The shipped English table loads from the assets the test run points at.
TEST(ShippedLocalizationTest, EnglishTableLoads)
{
    ConsoleCapture console;
    ASSERT_TRUE(Localization::Load(Localization::DefaultFolder()));
    EXPECT_EQ(console.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Localization::Get("Table.RoundNumber", { "2" }), "Round 2");
    Localization::Clear();
}

TEST(ShippedLocalizationTest, FoundBesideTheExecutableWithoutTheVariable)
{
    // Copied into a string because the pointer from getenv may not survive unsetenv.
    const std::string saved = std::getenv("QB_ASSETS") ? std::getenv("QB_ASSETS") : "";
    unsetenv("QB_ASSETS");
    // The test programs live under the build folder inside the source tree.
    EXPECT_TRUE(fs::exists(Localization::DefaultFolder() / "en.json"));
    if (!saved.empty())
        setenv("QB_ASSETS", saved.c_str(), 1);
}

}
}
