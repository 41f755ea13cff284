#pragma once

#include "TableStartup.h"

#include "engine/WorldScene.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "support/UiInput.h"
#include "table/cards/Hand.h"
#include "table/ending/EndingRelay.h"
#include "table/screen/TableScreenFixture.h"
#include "table/screen/TutorialGame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::test {

// The table page as the client builds it (the table's world with the hand and piles, the
// reveal, the post-game panel and the tutorial screen), with the relay through which the
// table model hears the end of the reveal and the tutorial's script on "Systems".
class ClientTableFixture : public TableScreenFixture {
protected:
    void SetUp() override
    {
        engine::Screen::SetSize(1920, 1080);
        recordingSeats = false;
        TableScreenFixture::SetUp();
        auto* systems = FindObject("Systems");
        systems->AddComponent<EndingRelay>();
        systems->AddComponent<TutorialGame>();
        Step();
    }
    void TearDown() override
    {
        TableScreenFixture::TearDown();
        engine::Screen::Reset();
    }

    TableView* BuildPage(const TablePageParts&) override
    {
        engine::Art::RegisterAll();
        return AddTableScreen(*rig.navigator, *rig.pages, *rig.popups);
    }

    // Runs the clock until the table reaches the state, at most `seconds`.
    bool RunUntil(GameState state, double seconds)
    {
        for (double waited = 0; waited < seconds && game->State() != state; waited += 0.05)
            Run(0.05);
        return game->State() == state;
    }

    Hand* TheHand() const { return FindObject("Hand") ? FindObject("Hand")->GetComponent<Hand>() : nullptr; }

    // A picture of the whole screen, world and canvases, in the table pictures' folder.
    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::WorldScene::BuildFrame());
        const auto folder = std::filesystem::temp_directory_path() / "quillbrook-table";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }
};

}
