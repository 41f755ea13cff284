/*
 * Checks that typed preferences survive in one JSON file, and what happens when that file is
 * corrupt, unreadable or cannot be replaced. A change is written without an explicit save, first
 * to a temporary file that then takes the place of the old one. Calling Open() again on the same
 * path plays the part of a restart, because it drops the values in memory and reads the file. The
 * store is static, so the fixture gives each test its own folder and points the store elsewhere
 * afterwards.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Debug.h"
#include "support/FilePermissions.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, which the exact comparisons need. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qb-prefs-XXXXXX";
        _directory = mkdtemp(pattern);
        _file = _directory / "prefs.json";
        PlayerPrefs::Open(_file);
    }

    void TearDown() override
    {
        // The hook is static and would otherwise fire in later tests as well.
        PlayerPrefs::BeforeReplaceForTests = nullptr;
        // Moves the store off the test's file before the folder is deleted.
        PlayerPrefs::Open(_directory / "closed.json");
        fs::remove_all(_directory);
    }

    fs::path _directory;
    fs::path _file;
};

TEST_F(PlayerPrefsTest, StoresIntegersFloatsAndTexts)
{
    EXPECT_EQ(PlayerPrefs::GetInt("i", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s", "none"), "none");
    // Reading with a default does not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));

    PlayerPrefs::SetInt("i", -42);
    PlayerPrefs::SetFloat("f", 2.0f);
    PlayerPrefs::SetString("s", "\xC3\x87 [\"json\"]");
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "\xC3\x87 [\"json\"]");

    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    EXPECT_EQ(PlayerPrefs::GetInt("i", 3), 3);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
}

// Values are not converted between kinds: the text "5" is not parsed and 1.5 is not cut to 1. The
// caller gets its default.
TEST_F(PlayerPrefsTest, AKeyOfAnotherKindReadsAsTheDefault)
{
    PlayerPrefs::SetString("s", "5");
    PlayerPrefs::SetFloat("f", 1.5f);
    ConsoleCapture console;
    EXPECT_EQ(PlayerPrefs::GetInt("s", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("f", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_TRUE(console.Contains(LogLevel::Error, "'s'"));
}

TEST_F(PlayerPrefsTest, SurvivesANewStoreOnTheSameFile)
{
    PlayerPrefs::SetInt("tutorial_f", 1);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("lang", "Turkish");
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial_f"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "Turkish");
}

TEST_F(PlayerPrefsTest, SurvivesASecondProcess)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::Open(_file);
        PlayerPrefs::SetInt("ch_last_daily", 5);
        PlayerPrefs::SetString("anno_read", "[]");
        // _exit skips static destructors and exit handlers, so whatever the parent finds was
        // written by the Set calls themselves.
        _exit(0); // no explicit save, no clean shutdown
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    // The parent's store knows nothing of the child's changes until it reads the file again.
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetInt("ch_last_daily"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("anno_read"), "[]");
}

// One damaged file content. The text is a C string, so it cannot contain a zero byte.
struct CorruptCase {
    const char* name;
    const char* text;
};

void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, StartsEmptyAndKeepsACopy)
{
    WriteFile(_file, GetParam().text);
    ConsoleCapture console;
    PlayerPrefs::Open(_file);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "not a JSON object"));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(ReadFile(_file), GetParam().text); // untouched until the next change
    EXPECT_EQ(ReadFile(_directory / "prefs.json.corrupt"), GetParam().text);

    // The first change replaces the damaged file, and the store works normally from then on.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// "Array" is valid JSON but not an object, and the empty file is treated as damaged too, not as a
// new store.
INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsCorruptTest,
    testing::Values(CorruptCase { "Truncated", "{\"a\": 1, \"b\"" }, CorruptCase { "Array", "[1, 2]" },
        CorruptCase { "Empty", "" }, CorruptCase { "Binary", "\x01\xFF\xFE" }));

TEST_F(PlayerPrefsTest, EntriesOfOtherKindsAreDropped)
{
    WriteFile(_file, R"({"a": 1, "b": [1], "c": null, "d": "x", "e": true})");
    ConsoleCapture console;
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("d"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_FALSE(PlayerPrefs::HasKey("e"));
    // One error for each of b, c and e; the integer and the text beside them are kept.
    EXPECT_EQ(console.Count(LogLevel::Error), 3u);
}

TEST_F(PlayerPrefsTest, AnUnreadableFileStartsEmpty)
{
    fs::create_directory(_file); // a directory where the file should be cannot be read as one
    ConsoleCapture console;
    PlayerPrefs::Open(_file);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Counted before the next change, because the failed write logs as well.
    EXPECT_EQ(console.Count(LogLevel::Error), 1u);
    PlayerPrefs::SetInt("a", 1); // cannot replace a directory: logged, the value stays in memory
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::Save());
}

// A file that cannot be read used to be replaced at once by a new one with a new
// device identity: the player's account was lost.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverReplaced)
{
    const std::string stored = R"({"device_id": "2f0c", "tutorial_f": 1})";
    WriteFile(_file, stored);
    fs::permissions(_file, fs::perms::none);
    ConsoleCapture console;
    {
        qb::test::FilePermissionsApply permissions;
        // The test means something only if the permission bits are really enforced for this
        // process, so it stops here if they are not.
        ASSERT_TRUE(permissions.Active());
        PlayerPrefs::Open(_file);
        EXPECT_TRUE(PlayerPrefs::IsFileUnreadable());
        EXPECT_TRUE(console.Contains(LogLevel::Error, "leaves the file as it is"));
        PlayerPrefs::SetString("device_id", "a new identity");
        EXPECT_EQ(PlayerPrefs::GetString("device_id"), "a new identity"); // kept in memory for this run
        // Save() reports failure so that the caller can tell the value lives in memory only.
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    // Still without permission bits: a new file moved over it would have brought its own.
    EXPECT_EQ(fs::status(_file).permissions() & fs::perms::all, fs::perms::none);
    fs::permissions(_file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(_file), stored);
    EXPECT_FALSE(fs::exists(_directory / "prefs.json.tmp"));

    PlayerPrefs::Open(_file); // readable again at the next start: the identity is still there
    EXPECT_FALSE(PlayerPrefs::IsFileUnreadable());
    EXPECT_EQ(PlayerPrefs::GetString("device_id"), "2f0c");
}

// Such a file used to crash the client at every start.
TEST_F(PlayerPrefsTest, AFileNestedTooDeeplyIsSetAsideUnparsed)
{
    // Far beyond the limit of 64 levels, and deep enough to exhaust the stack of a parser that
    // recurses per level.
    constexpr size_t Levels = 200000;
    const std::string stored = "{\"a\": " + std::string(Levels, '[') + std::string(Levels, ']') + "}";
    WriteFile(_file, stored);
    ConsoleCapture console;
    PlayerPrefs::Open(_file);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "nests deeper than 64 levels"));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(ReadFile(_directory / "prefs.json.corrupt"), stored);

    // The object counts as one level and the 63 arrays inside it make 64, so this file is exactly
    // at the limit and must load.
    const std::string atTheLimit = "{\"a\": " + std::string(63, '[') + std::string(63, ']') + ", \"b\": 2}";
    WriteFile(_file, atTheLimit);
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// A read-only folder without a file gives a new identity at every start; each start says so.
TEST_F(PlayerPrefsTest, AFolderThatCannotBeWrittenIsReportedAtEveryStart)
{
    // Without write permission the folder can be listed and entered, but no file can be created in
    // it.
    fs::permissions(_directory, fs::perms::owner_read | fs::perms::owner_exec);
    ConsoleCapture console;
    {
        qb::test::FilePermissionsApply permissions;
        ASSERT_TRUE(permissions.Active());
        for (int start = 1; start <= 2; ++start) {
            PlayerPrefs::Open(_file);
            PlayerPrefs::SetString("device_id", "run " + std::to_string(start));
            PlayerPrefs::SetInt("tutorial_f", 1);
            // The capture spans both starts, so the total must be 1 after the first and 2 after
            // the second. The two changes made in each start add just one report.
            size_t reports = 0;
            for (const auto& entry : console.Entries())
                reports += entry.message.find("nothing can be saved in") != std::string::npos ? 1 : 0;
            EXPECT_EQ(reports, size_t(start));
        }
    }
    // Write permission has to come back before TearDown() can remove the folder.
    fs::permissions(_directory, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(_file));
}

TEST_F(PlayerPrefsTest, AFailureBeforeTheReplaceLeavesTheOldFileWhole)
{
    PlayerPrefs::SetString("k", "old");
    const std::string before = ReadFile(_file);
    // The hook runs when the temporary file is complete but has not yet replaced the old one.
    // Throwing here stops the write at the last moment before the change takes effect; the store
    // catches the exception and logs it.
    PlayerPrefs::BeforeReplaceForTests = [](const fs::path& temporary) {
        EXPECT_NE(ReadFile(temporary).find("new"), std::string::npos);
        throw std::runtime_error("power lost");
    };
    ConsoleCapture console;
    PlayerPrefs::SetString("k", "new");
    EXPECT_TRUE(console.Contains(LogLevel::Error, "power lost"));
    EXPECT_EQ(ReadFile(_file), before);
    // The hook is still set, so a repeated attempt fails in the same way.
    EXPECT_FALSE(PlayerPrefs::Save());

    // A restart now reads the old value; the stale temporary file is ignored and later replaced.
    PlayerPrefs::BeforeReplaceForTests = nullptr;
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "old");
    PlayerPrefs::SetString("k", "newer");
    PlayerPrefs::Open(_file);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "newer");
}

// A writer killed at an arbitrary moment leaves a file holding one whole generation.
TEST_F(PlayerPrefsTest, AWriterKilledMidWriteLeavesAWholeFile)
{
    // The child uses this pipe to say that generation 2 is on disk, so the kill cannot come before
    // there is a file to check.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        PlayerPrefs::Open(_file);
        // Has no end of its own: the child leaves by the kill, or by _exit if the pipe write
        // fails.
        for (int generation = 1;; ++generation) {
            // A large payload makes each write take longer, so the kill is more likely to land in
            // the middle of one. The letter marks the generation.
            PlayerPrefs::SetString("payload", std::string(64 * 1024, static_cast<char>('a' + generation % 26)));
            PlayerPrefs::SetInt("generation", generation);
            if (generation == 2 && write(ready[1], "x", 1) != 1)
                _exit(1);
        }
    }
    // With the parent's copy of the write end closed, read() returns 0 if the child dies early;
    // otherwise it would block forever.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    // Waits until the child is gone, so that nothing changes the file while it is read.
    waitpid(child, nullptr, 0);

    const auto stored = nlohmann::json::parse(ReadFile(_file));
    const int generation = stored.at("generation").get<int>();
    const std::string payload = stored.at("payload").get<std::string>();
    EXPECT_GE(generation, 2);
    ASSERT_EQ(payload.size(), 64u * 1024);
    // The payload is written before the generation, so it is of that generation or the next.
    const char letter = payload[0];
    // Killed between the two Set calls of generation 27, the file holds generation 26 with the
    // letter 'b'. A finished generation 26 has 'a'.
    EXPECT_TRUE(letter == 'a' + generation % 26 || letter == 'a' + (generation + 1) % 26);
    // A single repeated letter shows that the payload is not a mix of two writes.
    EXPECT_EQ(payload.find_first_not_of(letter), std::string::npos);
}

// Each unset variable uncovers the next choice: QB_DATA_DIR is used as the folder itself,
// XDG_DATA_HOME gets a subfolder, and HOME comes last with .local/share in between.
TEST(PlayerPrefsPathTest, DefaultFileFollowsTheEnvironment)
{
    const char* saved = std::getenv("QB_DATA_DIR");
    // Copied because setenv may invalidate the pointer from getenv.
    const std::string savedValue = saved ? saved : "";
    setenv("QB_DATA_DIR", "/data/qb", 1);
    EXPECT_EQ(PlayerPrefs::DefaultFilePath(), "/data/qb/prefs.json");
    unsetenv("QB_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(PlayerPrefs::DefaultFilePath(), "/xdg/quillbrook/prefs.json");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(PlayerPrefs::DefaultFilePath(), "/home/someone/.local/share/quillbrook/prefs.json");
    if (saved)
        setenv("QB_DATA_DIR", savedValue.c_str(), 1);
}

}
}
