/*
 * Checks which analytics events reach the local file and how crash reporting comes up.
 * EventManager filters calls by its own flags and the tutorial history, then passes the rest to
 * the installed analytics service, which writes one JSON object per line. The tests read that file
 * back as short text lines, so missing, repeated and reordered events all show. The crash tests
 * install their service first and then step frames, because ErrorManager becomes ready only after
 * some have run.
 */
#include "foundation/EventManager.h"
#include "platform/LocalAnalytics.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using qb::EventManager;
using testing::ElementsAre;
using testing::IsEmpty;

// Stands for the record of earlier tutorials; a test can flip it midway.
class TutorialDone final : public qb::TutorialHistory {
public:
    bool IsTutorialCompletedBefore() const override { return done; }
    bool done { false };
};

// The manager over the local analytics file.
class AnalyticsTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Clears anything an earlier process with the same id left, since Lines reads the whole
        // file.
        std::filesystem::remove(file);
        analytics = std::make_shared<platform::LocalAnalytics>(file);
        platform::Analytics::Install(analytics);
        qb::TutorialHistorySeam.Install(tutorial);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        std::filesystem::remove(file);
    }

    // Each line as "event" or "event param=value".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // The ordered variant keeps parameters as written; plain json would sort them by name.
            auto json = nlohmann::ordered_json::parse(line);
            std::string text = json["event"];
            // Strings are taken raw because dump would put quotes around them; numbers go through
            // dump, giving "level=5".
            for (const auto& [key, value] : json["params"].items())
                text += " " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
            lines.push_back(text);
        }
        return lines;
    }

    EventManager& Events() { return *EventManager::Instance(); }

    // The process id keeps test processes running at the same time out of each other's file.
    std::filesystem::path file { std::filesystem::temp_directory_path() / ("qb_analytics_" + std::to_string(::getpid()) + ".jsonl") };
    std::shared_ptr<platform::LocalAnalytics> analytics;
    std::shared_ptr<TutorialDone> tutorial { std::make_shared<TutorialDone>() };
};

// Seven calls leave four lines. The first logout has no login before it, the second login comes
// while logged in, and the second sign-up is dropped because a logout does not reset that flag.
TEST_F(AnalyticsTest, LoginOnceUntilALogoutAndSignUpOncePerRun)
{
    Events().TrackLogout("Guest");
    Events().TrackLogin("Guest");
    Events().TrackSignup("guest");
    Events().TrackLogin("Guest");
    Events().TrackLogout("Guest");
    Events().TrackLogin("Facebook");
    Events().TrackSignup("facebook");
    EXPECT_THAT(Lines(), ElementsAre("login method=Guest", "sign_up source=guest", "logout method=Guest", "login method=Facebook"));
}

TEST_F(AnalyticsTest, LevelsGamesAndTheTutorialUntilItWasCompleted)
{
    Events().TrackLevelUp(5);
    Events().TrackFirstGamePlayed();
    Events().TrackFifthGamePlayed();
    Events().TrackTutorialBegin();
    Events().TrackTutorialComplete();
    // The history is asked on each call, so the later begin and complete write nothing.
    tutorial->done = true;
    Events().TrackTutorialBegin();
    Events().TrackTutorialComplete();
    EXPECT_THAT(Lines(), ElementsAre("level_up level=5", "first_game_played", "fifth_game_played", "tutorial_begin", "tutorial_complete"));
}

TEST_F(AnalyticsTest, AFailingServiceIsLoggedAndTheFlagStillChanges)
{
    // Only the next event fails. The second login writes nothing either, because the failed one
    // already set the logged-in flag, so the file stays empty.
    analytics->SetNextFailure("service down");
    Events().TrackLogin("Guest");
    Events().TrackLogin("Guest");
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Analytics event login failed: service down"));
    EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(AnalyticsTest, NoTokenIdOrEmailReachesTheFile)
{
    // Sent straight to the service, so the filter checked here is the service's and not the
    // manager's. The "note" parameter has a harmless name but an address as its value, and is left
    // out as well.
    analytics->LogEvent("probe", { { "method", std::string("Guest") }, { "p_token", std::string("abc") }, { "fb_id", std::string("42") },
                                     { "email", std::string("a@b.c") }, { "note", std::string("x@y.z") }, { "level", int64_t { 3 } } });
    EXPECT_THAT(Lines(), ElementsAre("probe method=Guest level=3"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Analytics parameter 'p_token' of probe left out"));
}

class CrashReportsTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::CrashReports::Install(reports);
    }
    // Shared with the engine, so a test can still set the status after installing it and read back
    // what was reported.
    std::shared_ptr<platform::LocalCrashReports> reports { std::make_shared<platform::LocalCrashReports>() };
};

TEST_F(CrashReportsTest, AReadyServiceNamesThePlayerAndReportsFatalCrashes)
{
    auto* errors = qb::ErrorManager::Instance();
    errors->SetUser(7, "early");
    Step(2);
    ASSERT_TRUE(errors->IsReady());
    EXPECT_TRUE(reports->ReportsFatal());
    EXPECT_TRUE(reports->LogsDebug());
    EXPECT_EQ(reports->UserId(), "");
    // Set again now that the service is ready: the number is stored as decimal text and the name
    // under the key "tag".
    errors->SetUser(1234, "QB-1234");
    EXPECT_EQ(reports->UserId(), "1234");
    EXPECT_EQ(reports->Keys().at("tag"), "QB-1234");
}

TEST_F(CrashReportsTest, AnUnresolvedServiceStaysOffWithOneError)
{
    // Set before ErrorManager is first fetched, so its check already finds the service
    // unavailable.
    reports->SetStatus(platform::DependencyStatus::UnavailableMissing);
    auto* errors = qb::ErrorManager::Instance();
    Step(2);
    EXPECT_FALSE(errors->IsReady());
    // Exactly one error, so the failed check is not repeated on the second frame.
    EXPECT_EQ(Console().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Console().ContainsText("UnavailableMissing"));
    errors->SetUser(1234, "QB-1234");
    EXPECT_EQ(reports->UserId(), "");
}

}
