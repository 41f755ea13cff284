#pragma once

#include "account/LevelLadder.h"
#include "engine/ManualClock.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiTree.h"
#include "progression/ProgressionAnswers.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qb::test {

// A screen that only keeps what it was opened with.
class RecordingScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override { ++reopened; }
    int reopened { 0 };
};

// The navigator with the progression screens a test adds, a stand-in for every other
// screen they open, and pictures of what is on screen.
class ProgressionScreenTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        LevelLadderSeam.Install(std::make_shared<LevelManagerLadder>());
        rig = NavigatorRig::Create();
    }

    RecordingScreen* StandIn(ViewKey key)
    {
        auto* screen = engine::GameObject::Create(std::string(ViewKeyName(key)), rig.popups)->AddComponent<RecordingScreen>();
        screen->SetKey(key);
        rig.navigator->AddView(screen);
        return screen;
    }

    // Registers the screens added so far.
    void Start() { Step(2); }
    void Settle(double seconds = 2.5) { engine::ManualClock().Advance(seconds); }

    void Shoot(const std::string& name)
    {
        const auto folder = std::filesystem::temp_directory_path() / "quillbrook-progression";
        std::filesystem::create_directories(folder);
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::UiTree::BuildDrawList());
        const auto file = folder / (name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    NavigatorRig rig;
};

}
