/*
 * Checks what the storage manager keeps across client starts, using a real preferences file in a
 * temporary directory. A test writes raw keys through PlayerPrefs, calls Start() to reset the
 * application and run Init, then compares the manager's getters with the store. Calling Start()
 * again plays the next launch, so a value that survives it was really written. The recently played
 * list belongs to a scripted friends manager, whose calls and arguments the fixture records. Keys
 * that Init should read must be written before Start().
 */
#include "foundation/StorageManager.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include "foundation/Bootstrapper.h"
#include "foundation/RecentlyPlayed.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace qb {
namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
namespace fs = std::filesystem;

// The friends manager's side, as each test scripts it.
struct ScriptedFriends final : qb::RecentlyPlayed {
    // Both overrides forward to a std::function, so a test can swap the behaviour halfway, even
    // for one that throws. Calling an empty std::function throws std::bad_function_call, which is
    // why SetUp fills both.
    void SetRecentlyPlayedPlayers(const nlohmann::json& players) override { set(players); }
    std::string GetRecentlyPlayedPlayersAsJArrayString() const override { return get(); }
    std::function<void(const nlohmann::json&)> set;
    std::function<std::string()> get;
};

class StorageManagerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/qb-storage-XXXXXX";
        _directory = mkdtemp(pattern);
        // Opened here already, because tests store their starting values before they call Start().
        PlayerPrefs::Open(_directory / "prefs.json");
        _friends->set = [this](const nlohmann::json& players) {
            ++_setCalls;
            _passed = players;
        };
        _friends->get = [this] { return _friendsText; };
        qb::RecentlyPlayedSeam.Install(_friends);
        // Read times are stored as local date texts. With the zone fixed to UTC, the 13:00 of _now
        // comes out as "13:00:00" on any machine; tzset makes the C library take up the change.
        setenv("TZ", "UTC", 1);
        tzset();
    }

    void TearDown() override
    {
        unsetenv("TZ");
        tzset();
        fs::remove_all(_directory);
        EngineTest::TearDown();
    }

    // A fresh engine and manager on the same store: the next start of the client.
    StorageManager* Start()
    {
        // The order counts: the store is reopened and the friends seam filled after the reset but
        // before Init, which reads the store and hands the stored players over. The file stays in
        // _directory, so earlier writes are found again.
        engine::Application::ResetForTests();
        PlayerPrefs::Open(_directory / "prefs.json");
        qb::RecentlyPlayedSeam.Install(_friends);
        auto* storage = StorageManager::Instance();
        // The lambda reads _now at the time of the call, so a test can move time forward without
        // another start.
        storage->Clock = [this] { return _now; };
        storage->Init();
        return storage;
    }

    fs::path _directory;
    // The same object is installed at each start, so its scripts and the call count carry over a
    // restart within one test.
    std::shared_ptr<ScriptedFriends> _friends { std::make_shared<ScriptedFriends>() };
    int _setCalls { 0 };
    nlohmann::json _passed;
    std::string _friendsText { "[]" };
    std::chrono::system_clock::time_point _now { std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + std::chrono::hours(13) };
};

TEST_F(StorageManagerTest, FirstRunOnACleanDevice)
{
    auto* storage = Start();
    EXPECT_FALSE(storage->IsTutorialCompleted());
    EXPECT_EQ(storage->LastDailyChallengeId(), 0);
    EXPECT_EQ(storage->LastWeeklyChallengeId(), 0);
    EXPECT_EQ(storage->SelectedLanguage(), "Undefined");
    EXPECT_TRUE(storage->ReadAnnouncementMap().empty());
    EXPECT_FALSE(storage->IsWelcomeShown());
    EXPECT_FALSE(storage->IsFirstComeBackNotificationSent());
    EXPECT_EQ(_setCalls, 0); // the friends manager's list is left untouched
}

TEST_F(StorageManagerTest, StartWithStoredValues)
{
    PlayerPrefs::SetInt("tutorial_f", 1);
    PlayerPrefs::SetInt("ch_last_daily", 12);
    PlayerPrefs::SetInt("ch_last_weekly", 4);
    PlayerPrefs::SetString("lang", "German");
    PlayerPrefs::SetString("recently_played", R"([{"pl_id":3,"name":"Ada","fb_uid":null,"avatar_id":2,"played_at_ts":1714571110,"ago":"1 d ago"}])");
    // A null read_at still makes an entry: the map has two entries although id 9 has no time.
    // GetAnnouncementReadAt therefore gives nullopt both for a null time and for an id that isn't
    // in the map.
    PlayerPrefs::SetString("anno_read", R"([{"id":7,"read_at":"2024-04-30 10:00:00"},{"id":9,"read_at":null}])");
    // Stored beside tutorial_f on purpose; the next test shows that this older key alone doesn't
    // count as completed.
    PlayerPrefs::SetInt("tutorial_completed", 1);

    auto* storage = Start();
    EXPECT_TRUE(storage->IsTutorialCompleted());
    EXPECT_EQ(storage->LastDailyChallengeId(), 12);
    EXPECT_EQ(storage->LastWeeklyChallengeId(), 4);
    EXPECT_EQ(storage->SelectedLanguage(), "German");
    EXPECT_EQ(storage->GetAnnouncementReadAt(7), "2024-04-30 10:00:00");
    EXPECT_EQ(storage->GetAnnouncementReadAt(9), std::nullopt);
    EXPECT_EQ(storage->ReadAnnouncementMap().size(), 2u);
    ASSERT_EQ(_setCalls, 1);
    EXPECT_EQ(_passed.at(0).at("name"), "Ada");
}

// With just the old key present, Init removes it and doesn't create tutorial_f from it, so such a
// player counts as not having completed the tutorial.
TEST_F(StorageManagerTest, DeprecatedTutorialKeyIsDeletedAndNotCarriedOver)
{
    PlayerPrefs::SetInt("tutorial_completed", 1);
    auto* storage = Start();
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_completed"));
    EXPECT_FALSE(storage->IsTutorialCompleted());
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_f"));
}

// The key serves twice: it says where the text is stored, and it must appear in the logged error.
struct CorruptCase {
    const char* key;
    const char* text;
};

void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.key << " " << c.text; }

// The shared fixture is already a gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class StorageManagerCorruptTest : public StorageManagerTest, public testing::WithParamInterface<CorruptCase> {};

// A stored text that is not a JSON array is logged and read as empty; the later steps still run.
TEST_P(StorageManagerCorruptTest, StartUpGoesOn)
{
    PlayerPrefs::SetString(GetParam().key, GetParam().text);
    PlayerPrefs::SetString("lang", "French");
    PlayerPrefs::SetInt("tutorial_f", 1);
    // Created before Start(), since the errors to be caught are logged during Init.
    engine::ConsoleCapture console;
    auto* storage = Start();
    EXPECT_TRUE(console.Contains(LogLevel::Error, GetParam().key));
    // For the recently_played texts this shows that nothing unreadable reaches the friends
    // manager. For the anno_read texts that key is simply absent.
    EXPECT_EQ(_setCalls, 0);
    EXPECT_TRUE(storage->ReadAnnouncementMap().empty());
    EXPECT_EQ(storage->SelectedLanguage(), "French");
    EXPECT_TRUE(storage->IsTutorialCompleted());
}

// Valid JSON of the wrong kind, such as {} or 42, has to be reported just like text that doesn't
// parse.
INSTANTIATE_TEST_SUITE_P(Texts, StorageManagerCorruptTest,
    testing::Values(CorruptCase { "recently_played", "[{\"pl_id\":" }, CorruptCase { "recently_played", "{}" },
        CorruptCase { "anno_read", "not json" }, CorruptCase { "anno_read", "" }, CorruptCase { "anno_read", "42" }));

// The second entry repeats id 1, which is logged and leaves "a" in place. The third has a text for
// an id, which ends in a logged exception. Neither it nor the last entry, which has no read_at,
// reaches the map, so one entry is left.
TEST_F(StorageManagerTest, BadAnnouncementEntriesKeepTheEntriesReadSoFar)
{
    PlayerPrefs::SetString("anno_read", R"([{"id":1,"read_at":"a"},{"id":1,"read_at":"b"},{"id":"2"},{"id":3}])");
    engine::ConsoleCapture console;
    auto* storage = Start();
    EXPECT_TRUE(console.Contains(LogLevel::Exception, "announcement"));
    EXPECT_TRUE(console.ContainsText("announcement 1 is stored as read twice"));
    ASSERT_EQ(storage->ReadAnnouncementMap().size(), 1u);
    EXPECT_EQ(storage->GetAnnouncementReadAt(1), "a");
}

TEST_F(StorageManagerTest, AFailingFriendsManagerDoesNotStopStartUp)
{
    // An empty list is still a stored list, so it is handed over and the throwing setter below is
    // reached.
    PlayerPrefs::SetString("recently_played", "[]");
    PlayerPrefs::SetString("lang", "Italian");
    _friends->set = [](const nlohmann::json&) { throw std::runtime_error("bad entry"); };
    engine::ConsoleCapture console;
    auto* storage = Start();
    EXPECT_TRUE(console.Contains(LogLevel::Exception, "bad entry"));
    EXPECT_EQ(storage->SelectedLanguage(), "Italian");
}

// Start() is left out here: the bootstrapper itself must bring the manager to Init, reading the
// store that SetUp opened.
TEST_F(StorageManagerTest, StartUpInitialisesTheStoredValues)
{
    PlayerPrefs::SetInt("ch_last_weekly", 6);
    Bootstrapper::Execute();
    EXPECT_EQ(StorageManager::Instance()->LastWeeklyChallengeId(), 6);
}

TEST_F(StorageManagerTest, InitRunsOnce)
{
    auto* storage = Start();
    // Written behind the manager's back. A second Init that read the store again would return 9
    // instead of 0.
    PlayerPrefs::SetInt("ch_last_daily", 9);
    storage->Init();
    EXPECT_EQ(storage->LastDailyChallengeId(), 0);
}

// The result tells whether the pair differs from the remembered one, not whether it is higher: 5,3
// is new, 5,3 again is not, and 4,3 is a change. After a restart the loaded pair still counts as
// seen.
TEST_F(StorageManagerTest, MarkChallengesSeen)
{
    auto* storage = Start();
    EXPECT_TRUE(storage->MarkChallengesSeen(5, 3));
    EXPECT_FALSE(storage->MarkChallengesSeen(5, 3));
    EXPECT_TRUE(storage->MarkChallengesSeen(4, 3)); // a lower id is stored too
    EXPECT_EQ(storage->LastDailyChallengeId(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("ch_last_daily"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("ch_last_weekly"), 3);

    auto* restarted = Start();
    EXPECT_EQ(restarted->LastDailyChallengeId(), 4);
    EXPECT_EQ(restarted->LastWeeklyChallengeId(), 3);
    EXPECT_FALSE(restarted->MarkChallengesSeen(4, 3));
}

TEST_F(StorageManagerTest, ReadAnnouncementKeepsTheFirstTime)
{
    auto* storage = Start();
    storage->ReadAnnouncement(7);
    _now += std::chrono::hours(1);
    storage->ReadAnnouncement(7);
    EXPECT_EQ(storage->GetAnnouncementReadAt(7), "2024-05-01 13:00:00");
    EXPECT_EQ(storage->GetAnnouncementReadAt(8), std::nullopt);
    storage->ReadAnnouncement(8);
    // The text is compared exactly, so the entry order, the key order and the compact form are
    // checked too. Id 7 keeps 13:00 despite the second call at 14:00, while id 8 gets the later
    // hour.
    EXPECT_EQ(PlayerPrefs::GetString("anno_read"),
        R"([{"id":7,"read_at":"2024-05-01 13:00:00"},{"id":8,"read_at":"2024-05-01 14:00:00"}])");

    auto* restarted = Start();
    EXPECT_EQ(restarted->GetAnnouncementReadAt(7), "2024-05-01 13:00:00");
    EXPECT_EQ(restarted->GetAnnouncementReadAt(8), "2024-05-01 14:00:00");
}

TEST_F(StorageManagerTest, TutorialClearedStaysCompletedUntilTheNextStart)
{
    auto* storage = Start();
    storage->CompleteTutorial();
    EXPECT_TRUE(storage->IsTutorialCompleted());
    storage = Start();
    EXPECT_TRUE(storage->IsTutorialCompleted());
    // Clearing changes what the next start reads but not the value held in memory, so the running
    // client goes on treating the tutorial as done.
    storage->ClearTutorialProgress();
    EXPECT_TRUE(storage->IsTutorialCompleted());
    EXPECT_FALSE(Start()->IsTutorialCompleted());
}

TEST_F(StorageManagerTest, WelcomeAndComebackFlagsFollowTheStore)
{
    auto* storage = Start();
    storage->WelcomeShown();
    EXPECT_TRUE(storage->IsWelcomeShown());
    // Unlike the tutorial flag, this one changes at once in the running client.
    storage->ClearWelcomeShown();
    EXPECT_FALSE(storage->IsWelcomeShown());
    storage->FirstComeBackNotificationSent();
    EXPECT_TRUE(Start()->IsFirstComeBackNotificationSent());
}

TEST_F(StorageManagerTest, LanguageIsStored)
{
    auto* storage = Start();
    storage->SaveLanguage("Turkish");
    EXPECT_EQ(storage->SelectedLanguage(), "Turkish");
    EXPECT_EQ(Start()->SelectedLanguage(), "Turkish");
}

// The friends manager's text is stored unchanged. When building it throws, the exception is logged
// and the earlier text stays in the store.
TEST_F(StorageManagerTest, SyncRecentlyPlayedPlayers)
{
    auto* storage = Start();
    _friendsText = R"([{"pl_id":3}])";
    storage->SyncRecentlyPlayedPlayers();
    EXPECT_EQ(PlayerPrefs::GetString("recently_played"), _friendsText);

    // The return type must be written out: a lambda that just throws would be deduced as void and
    // wouldn't convert to the getter's type.
    _friends->get = []() -> std::string { throw std::runtime_error("cannot build"); };
    engine::ConsoleCapture console;
    storage->SyncRecentlyPlayedPlayers();
    EXPECT_TRUE(console.Contains(LogLevel::Exception, "cannot build"));
    EXPECT_EQ(PlayerPrefs::GetString("recently_played"), R"([{"pl_id":3}])");
}

}
}
