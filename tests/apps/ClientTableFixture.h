#pragma once

#include "TableStartup.h"

#include "engine/WorldScene.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "support/UiInput.h"
#include "table/cards/Hand.h"
#include "table/ending/EndingAnimation.h"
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

    // A hand dealt by the table's own stock into the hand's fan, in the player's turn.
    void DealHand(int32_t round, json hand, int myPoints = 0, int botPoints = 0)
    {
        json start = StartMessage(round, 0, std::move(hand));
        start["ps"] = json::array({ PlayerJson(MeId, 0, myPoints, true), PlayerJson(BotId, 1, botPoints, true) });
        Receive(start);
        for (int frame = 0; frame < 400 && game->State() != GameState::MyTurn; ++frame)
            Run(0.05);
        ASSERT_EQ(game->State(), GameState::MyTurn);
        Run(0.5);
    }

    EndingAnimation* Reveal() const { return FindObject("Ending Animation")->GetComponent<EndingAnimation>(); }

    // Hearts 0-12, spades 13-25, diamonds 26-38, clubs 39-51. The bot knocks with one ace
    // of deadwood against the player's 27 points (5 and 6 of diamonds, 6 and king of clubs).
    static json BotKnock()
    {
        return json::parse(R"({"_c": "g_8", "result": 0, "pos": 1,
            "groups": [{"id": 0, "cards": [3, 4, 5]}, {"id": 1, "cards": [19, 20, 21]}, {"id": 2, "cards": [45, 46, 47]}],
            "deadwood": [13], "opponent_groups": [{"id": 0, "cards": [0, 1, 2]}, {"id": 1, "cards": [16, 17, 18]}],
            "opponent_deadwood": [30, 31, 44, 51], "thrown": 22, "points_won": 26,
            "is_gin": false, "is_undercut": false, "is_completed": false})");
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
