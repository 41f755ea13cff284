/*
 * Checks the command line and then whole client runs, from start-up to shutdown. The run tests
 * look inside a run through the render hook, which acts on a chosen frame number, and judge the
 * rest once Run has returned.
 */
#include "Client.h"
#include "CommandLine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "foundation/Systems.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

// Puts the program name in front, as in a real argv. The array lives only until the return, so
// CommandLine must take what it needs in its constructor.
qb::CommandLine Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "quillbrook");
    return qb::CommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, ReadsTheFrameCount)
{
    EXPECT_EQ(Parse({}).Frames(), std::nullopt);
    EXPECT_EQ(Parse({ "--frames", "120" }).Frames(), 120);
    EXPECT_TRUE(Parse({ "--frames", "0" }).Valid());
}

TEST(CommandLineTest, RefusesBadArguments)
{
    // A missing value, a negative one, trailing letters and an unknown option.
    for (auto arguments : std::vector<std::vector<const char*>> {
             { "--frames" }, { "--frames", "-3" }, { "--frames", "12x" }, { "--fast" } }) {
        auto options = Parse(arguments);
        EXPECT_FALSE(options.Valid()) << arguments[0];
        EXPECT_FALSE(options.Error().empty());
    }
}

class ClientTest : public qb::test::EngineTest {};

// A component of the first scene that records the notices of a whole run.
class QuitProbe final : public engine::Component {
public:
    // Static, because the probe is destroyed during the run and the counts are read after it; the
    // test sets them to zero first.
    static inline int quits { 0 };
    static inline int destroys { 0 };

protected:
    void OnApplicationQuit() override { ++quits; }
    void OnDestroy() override { ++destroys; }
};

TEST_F(ClientTest, RunsTheStartUpAndTheGivenFramesThenShutsDownThroughTheQuitNotices)
{
    QuitProbe::quits = QuitProbe::destroys = 0;
    auto options = Parse({ "--frames", "30" });
    engine::Application::SetRenderHook([] {
        // Frame 1 only, so a single probe is added.
        if (engine::Time::FrameCount() == 1) {
            EXPECT_NE(qb::Systems::Instance(), nullptr);
            EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Main");
            EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
            qb::Systems::Instance()->Owner()->AddComponent<QuitProbe>();
        }
    });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_EQ(engine::Time::FrameCount(), 30);
    // 30 frames at the target rate of 60 make 0.5 s.
    EXPECT_NEAR(engine::Time::RealTime(), 0.5, 1e-9);
    EXPECT_EQ(QuitProbe::quits, 1);
    EXPECT_EQ(QuitProbe::destroys, 1);
    EXPECT_TRUE(engine::SceneManager::RootObjects().empty());
}

TEST_F(ClientTest, AQuitRequestEndsTheRunAtTheEndOfTheFrame)
{
    auto options = Parse({ "--frames", "1000" });
    engine::Application::SetRenderHook([] {
        // Frame 5 of 1000 asks to quit; the count staying at 5 shows that no further frame began.
        if (engine::Time::FrameCount() == 5)
            engine::Application::RequestQuit();
    });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_EQ(engine::Time::FrameCount(), 5);
}

}
