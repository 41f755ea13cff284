/*
 * Checks three layers of start-up: how the value of --show is parsed and validated, whether the
 * wired seams answer from the live UserManager, and whether a client run draws the requested
 * screen. The parsing tests run without the engine fixture, the others inside it. The render test
 * goes the whole way, from parsed options through a client run to a PNG whose pixels are sampled.
 */
#include "Client.h"
#include "CommandLine.h"
#include "StandardScreens.h"
#include "Wiring.h"
#include "account/UserManager.h"
#include "support/EngineFixture.h"
#include "ui/GemBalance.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

qb::CommandLine Parse(std::vector<const char*> arguments)
{
    // Stands in for the program name that comes first in argv; arguments was taken by value, so
    // the caller's list is untouched.
    arguments.insert(arguments.begin(), "quillbrook");
    return qb::CommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ShowOptionTest, TakesAScreenKeyByName)
{
    EXPECT_EQ(Parse({ "--show", "Alert" }).ShowAtStart(), "Alert");
    EXPECT_EQ(qb::ViewKeyFromName("Disconnected"), qb::ViewKey::Disconnected);
    EXPECT_FALSE(Parse({ "--show", "Unassigned" }).Valid());
    // Screen names match by exact case: Alert is accepted above, alert refused.
    EXPECT_FALSE(Parse({ "--show", "alert" }).Valid());
    EXPECT_EQ(Parse({}).ShowAtStart(), std::nullopt);
}

TEST(ShowOptionTest, TakesAStateOnlyWhereTheScreensSampleHasIt)
{
    EXPECT_EQ(Parse({ "--show", "Lobby:Matchmaking" }).ShowAtStart(), "Lobby:Matchmaking");
    auto screen = qb::StartScreenFromName("Lobby:Countdown");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->key, qb::ViewKey::Lobby);
    EXPECT_EQ(screen->state, "Countdown");
    EXPECT_EQ(qb::StartScreenFromName("Lobby")->state, "");
    // In order: an empty state, a state Lobby lacks, a state on Alert, no key, and a second colon.
    for (const char* refused : { "Lobby:", "Lobby:Nothing", "Alert:Tables", ":Tables", "Lobby:Tables:Templates" })
        EXPECT_FALSE(Parse({ "--show", refused }).Valid()) << refused;
}

// --show alone lists the keys that have a screen; --help and --version answer and quit.
TEST(ShowOptionTest, AloneListsTheScreensAndHelpAndVersionAreOptions)
{
    auto listing = Parse({ "--show" });
    EXPECT_TRUE(listing.Valid());
    EXPECT_TRUE(listing.ListScreens());
    EXPECT_TRUE(Parse({ "--show", "--frames", "5" }).ListScreens());
    EXPECT_FALSE(Parse({ "--show", "Alert" }).ListScreens());
    EXPECT_TRUE(Parse({ "--help" }).Help());
    EXPECT_TRUE(Parse({ "--version" }).Version());
    EXPECT_NE(qb::CommandLine::Usage().find("--show"), std::string::npos);
}

class ScreenProvidersTest : public qb::test::EngineTest {};

TEST_F(ScreenProvidersTest, TheNavigatorReadsTheAccount)
{
    qb::WireClient();
    auto* user = qb::UserManager::Instance();
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(qb::NavigatorAccountSeam->IsAdmin());
    user->IsAdmin = true;
    EXPECT_TRUE(qb::NavigatorAccountSeam->IsAdmin());
    EXPECT_EQ(qb::NavigatorAccountSeam->Chips(), user->Chips());
    // The lambda below captures this counter by reference, so it is declared before the
    // subscription and outlives it.
    int heard = 0;
    auto subscription = qb::NavigatorAccountSeam->SubscribeToUserAuthorized([&] { ++heard; });
    qb::UserManager::OnUserAuthorized.Raise();
    EXPECT_EQ(heard, 1);

    ASSERT_TRUE(qb::GemBalanceSeam.Installed());
    int gemUpdates = 0;
    auto gemSubscription = qb::GemBalanceSeam->SubscribeToGemsUpdated([&] { ++gemUpdates; });
    user->SetGems(42);
    EXPECT_EQ(qb::GemBalanceSeam->Gems(), 42);
    EXPECT_EQ(gemUpdates, 1);
}

class AlertRenderTest : public qb::test::EngineTest {
protected:
    void TearDown() override
    {
        // The start screen is set outside the fixture, so without this it would carry over into
        // the next test.
        qb::ShowAtStart(std::nullopt);
        EngineTest::TearDown();
    }
};

SDL_Color PixelAt(SDL_Surface* surface, int x, int y)
{
    SDL_Color colour {};
    // Steps rows by width, not pitch, so it needs four-byte pixels with no row padding; y counts
    // down from the top.
    Uint32 pixel = static_cast<Uint32*>(surface->pixels)[y * surface->w + x];
    SDL_GetRGBA(pixel, surface->format, &colour.r, &colour.g, &colour.b, &colour.a);
    return colour;
}

// The client, asked to show the alert, renders its panel and buttons into the screenshot.
TEST_F(AlertRenderTest, TheAlertDialogRendersIntoTheScreenshot)
{
    auto file = std::filesystem::temp_directory_path() / "qb_alert_render.png";
    // A picture left by an earlier run would let the test pass without a new one being written.
    std::filesystem::remove(file);
    auto options = Parse({ "--show", "Alert", "--frames", "90", "--screenshot", file.c_str() });
    ASSERT_TRUE(options.Valid());
    ASSERT_EQ(qb::Client(options).Run(), 0);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // PixelAt reads whole 32-bit pixels, so the PNG is converted whatever format it loaded in.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);
    SDL_Color panel = PixelAt(shot, 500, 540); // inside the panel, clear of its texts
    EXPECT_GT(panel.r, 230);
    EXPECT_GT(panel.b, 210);
    // 350 pixels up from the bottom edge is row 1080 - 350 = 730.
    SDL_Color accept = PixelAt(shot, 1050, 1080 - 350); // the accept button, beside a decline one
    EXPECT_GT(accept.g, accept.r + 50);
    SDL_Color dimmed = PixelAt(shot, 40, 1040); // the page behind, under the backdrop
    // Summed over three channels, under 120 means an average below 40 of 255.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 120);
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

}
