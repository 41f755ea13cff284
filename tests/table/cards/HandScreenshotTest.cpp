// Pictures of a dealt table (fan, stock, discard pile, both deadwood counters) at a wide
// and a 4:3 screen, for a person to look at; the test checks that the fan is in view.
#include "engine/Camera.h"
#include "engine/WorldScene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "table/cards/DeadwoodBottom.h"
#include "table/cards/HandTableFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::test {
namespace {

using json = nlohmann::json;

struct ScreenSize {
    const char* name;
    int width;
    int height;
};

class HandScreenshot : public HandTable, public testing::WithParamInterface<ScreenSize> {
protected:
    HandScreenshot() { screenSize = { float(GetParam().width), float(GetParam().height) }; }

    void SetUp() override
    {
        HandTable::SetUp();
        auto* canvas = engine::RectTransform::CreateObject("Table Canvas");
        canvas->Owner()->AddComponent<engine::Canvas>();
        auto* rect = engine::RectTransform::CreateObject("DeadwoodBottom", canvas);
        // Bottom right, clear of the fan and of the world counter beside it.
        rect->Place({ 1, 0 }, { -170, -80 }, { 260, 64 });
        auto* text = rect->Owner()->AddComponent<engine::Text>();
        text->SetFontSize(40);
        bottom = rect->Owner()->AddComponent<DeadwoodBottom>();
        bottom->SetText(text);
        bottom->SetPositions(-80, 44);
        Step();
    }

    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::WorldScene::BuildFrame());
        auto folder = std::filesystem::temp_directory_path() / "quillbrook-hand";
        std::filesystem::create_directories(folder);
        auto file = folder / (name + "-" + GetParam().name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    DeadwoodBottom* bottom { nullptr };
};

TEST_P(HandScreenshot, ADealtTableShowsTheWholeFanThePilesAndTheCounters)
{
    // Hearts 2-3-4, three sevens and four loose cards; the player has taken and must discard.
    SyncTable(json::array({ 45, 10, 2, 32, 25, 1, 19, 36, 3, 48, 5 }), json::array({ 40, 7, 21 }), 24);
    Run(1.0);
    const auto view = world.camera->ViewBounds();
    for (Card* card : hand->Cards()) {
        const auto bounds = card->Bounds();
        EXPECT_TRUE(view.Contains(bounds.Min()) && view.Contains(bounds.Max())) << card->ToString() << " is off screen";
    }
    Shoot("dealt-table");
}

INSTANTIATE_TEST_SUITE_P(Screens, HandScreenshot,
    testing::Values(ScreenSize { "1920x1080", 1920, 1080 }, ScreenSize { "1440x1080", 1440, 1080 }),
    [](const testing::TestParamInfo<ScreenSize>& info) { return std::string(info.param.name); });

}
}
