/*
 * Drives the engine's clock, tag lookup, key state and wall clock one frame at a time and checks
 * what game code sees in each frame. The tests share the engine's static state, so the order of
 * calls within a test matters: input is pressed or the time scale set first, then a step makes a
 * frame that shows the effect. A component that logs its own callbacks serves as witness for the
 * timing test.
 */
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::KeyCode;

class RuntimeTest : public qb::test::EngineTest {};

// Writes "fixed" or "update" with the frame number for each moment it receives.
class StepProbe final : public engine::Component {
public:
    std::vector<std::string> moments;
    int fixedSteps { 0 };

protected:
    void FixedUpdate() override
    {
        ++fixedSteps;
        moments.push_back("fixed " + std::to_string(engine::Time::FrameCount()));
    }
    void Update() override { moments.push_back("update " + std::to_string(engine::Time::FrameCount())); }
};

// The figures imply a fixed step of 0.02 s. The first frame ends at 0.01, before any step is due;
// the second ends at 0.06, so the steps at 0.02, 0.04 and 0.06 run before its single Update.
TEST_F(RuntimeTest, FixedStepsFollowGameTimeBeforeUpdateAndNeverCatchUpAfterAStall)
{
    auto* probe = engine::GameObject::Create("Physics")->AddComponent<StepProbe>();
    engine::Application::Step(0.01); // Start happens in this first frame
    probe->moments.clear();
    engine::Application::Step(0.05);
    EXPECT_THAT(probe->moments, testing::ElementsAre("fixed 2", "fixed 2", "fixed 2", "update 2"));
    probe->fixedSteps = 0;
    // Sixty frames of 1/60 s make one second of game time, hence 50 fixed steps although there are
    // more frames than steps.
    for (int frame = 0; frame < 60; ++frame)
        engine::Application::Step(1.0 / 60);
    EXPECT_EQ(probe->fixedSteps, 50);

    probe->fixedSteps = 0;
    // Ten seconds would be 500 steps, but a frame runs at most the engine's limit. The rest is
    // dropped, so the next 0.02 s brings one step and no backlog.
    engine::Application::Step(10);
    EXPECT_EQ(probe->fixedSteps, engine::Time::MaxFixedStepsPerFrame);
    probe->fixedSteps = 0;
    engine::Application::Step(0.02);
    EXPECT_EQ(probe->fixedSteps, 1);

    engine::Time::SetTimeScale(0);
    probe->SetEnabled(true);
    probe->fixedSteps = 0;
    engine::Application::Step(1);
    EXPECT_EQ(probe->fixedSteps, 0);
}

TEST_F(RuntimeTest, FindByTagSeesActiveObjectsOfBothScenesOnly)
{
    auto* table = engine::GameObject::Create("Table");
    auto* seat = engine::GameObject::Create("Seat", table);
    seat->SetTag("Seat");
    auto* hidden = engine::GameObject::Create("Hidden Seat", table);
    hidden->SetTag("Seat");
    hidden->SetActive(false);
    auto* systems = engine::GameObject::Create("Systems");
    engine::DontDestroyOnLoad(systems);
    // Only the parent was marked to survive scene loads; its child is searched along with it.
    auto* kept = engine::GameObject::Create("Kept Seat", systems);
    kept->SetTag("Seat");

    EXPECT_EQ(engine::GameObject::FindWithTag("Seat"), seat);
    EXPECT_THAT(engine::GameObject::FindGameObjectsWithTag("Seat"), testing::ElementsAre(seat, kept));
    // No frame runs between this call and the next search, so a destroyed object must leave the
    // results at once.
    engine::Destroy(seat);
    EXPECT_EQ(engine::GameObject::FindWithTag("Seat"), kept);
    EXPECT_EQ(engine::GameObject::FindWithTag("Nothing"), nullptr);
}

struct KeyFrame {
    bool held, down, up;
};

TEST_F(RuntimeTest, AnyKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame)
{
    auto read = [] { return KeyFrame { Input::GetKey(KeyCode::Escape), Input::GetKeyDown(KeyCode::Escape), Input::GetKeyUp(KeyCode::Escape) }; };
    std::vector<std::string> seen;
    // Steps first and reads afterwards, so each entry shows the keys as game code would see them
    // during that frame.
    auto frame = [&] {
        Step();
        auto key = read();
        seen.push_back(std::string(key.held ? "held" : "-") + (key.down ? " down" : "") + (key.up ? " up" : ""));
    };
    Input::PressKey(KeyCode::Escape);
    frame();
    frame();
    Input::ReleaseKey(KeyCode::Escape);
    frame();
    frame();
    // Press and release fall before the same frame, so both edges are reported together while the
    // key no longer counts as held.
    Input::PressKey(KeyCode::Escape); // a tap between two frames
    Input::ReleaseKey(KeyCode::Escape);
    frame();
    frame();
    EXPECT_THAT(seen, testing::ElementsAre("held down", "held", "- up", "-", "- down up", "-"));

    Input::PressKey(KeyCode::F5);
    Step();
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Step();
    EXPECT_FALSE(Input::AnyKeyDown());
}

TEST_F(RuntimeTest, TheWallClockCanBeSetAndMovesOnWithTheFrames)
{
    // 20:59:30 plus 31 seconds of frames gives 21:00:01, which carries into both minute and hour.
    engine::WallClock::SetLocal({ 2026, 12, 27, 20, 59, 30, 0 }, std::chrono::minutes(180));
    EXPECT_EQ(engine::WallClock::Hour(), 20);
    EXPECT_EQ(engine::WallClock::Minute(), 59);
    auto utc = engine::WallClock::Now();
    for (int frame = 0; frame < 31 * 60; ++frame)
        Step();
    auto local = engine::WallClock::Local();
    EXPECT_EQ(local.hour, 21);
    EXPECT_EQ(local.minute, 0);
    EXPECT_EQ(local.day, 27);
    EXPECT_EQ(local.weekday, 0); // a Sunday
    EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now() - utc).count(), 31, 0.05);
    engine::WallClock::UseSystemClock();
    EXPECT_NEAR(std::chrono::duration<double>(engine::WallClock::Now() - std::chrono::system_clock::now()).count(), 0, 1);
}

}
