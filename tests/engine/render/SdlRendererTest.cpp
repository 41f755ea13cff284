/*
 * Feeds hand-made draw lists to the SDL renderer and reads the finished surface back, pixel by
 * pixel or through a saved PNG. List rectangles have y growing upwards from the bottom, while
 * surface rows grow downwards, so expectations are stated in flipped rows. Commands are painted in
 * list order, later ones over earlier ones. The tests cover fills, blending, partial fills, text,
 * sprite files and holes, without a visible window being needed by their checks.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

namespace engine {
namespace {

Color PixelAt(SDL_Surface* surface, int x, int y)
{
    Uint8 r, g, b, a;
    // The pitch is the row length in bytes and may exceed width * 4, so rows are stepped by it.
    // The cast below assumes a surface with four bytes a pixel.
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = *reinterpret_cast<Uint32*>(row + x * 4);
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
}

// The clip is fixed at 100 x 100 to suit the larger lists, so tests on a 10 x 10 list set their
// own.
UiDrawCommand Flat(Rect rect, Color color)
{
    UiDrawCommand command;
    command.rect = rect;
    command.clip = { 0, 0, 100, 100 };
    command.color = color;
    return command;
}

TEST(SdlRenderer, FillsBlendsAndFlipsToScreenRows)
{
    SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    UiDrawList list { 100, 100, {} };
    list.commands.push_back(Flat({ 0, 0, 100, 50 }, { 1, 0, 0, 1 }));       // lower half red
    list.commands.push_back(Flat({ 0, 0, 50, 100 }, { 0, 0, 1, 0.5f }));    // left half half-blue
    renderer.Draw(list);
    SDL_Surface* surface = renderer.Surface();
    ASSERT_NE(surface, nullptr);
    // Row 75 from the top is height 25 from the bottom, inside the red rectangle's 0 to 50.
    // Without the flip, red would turn up at row 25 instead.
    Color lowerRight = PixelAt(surface, 75, 75);
    EXPECT_NEAR(lowerRight.r, 1, 0.01);
    Color upperRight = PixelAt(surface, 75, 25);
    EXPECT_NEAR(upperRight.r, 0, 0.01);
    Color lowerLeft = PixelAt(surface, 25, 75);
    // Half-transparent blue is painted over the red already there: red 1 * 0.5 = 0.5 and blue 1 *
    // 0.5 = 0.5. In the other order, opaque red would hide the blue.
    EXPECT_NEAR(lowerLeft.r, 0.5, 0.02);
    EXPECT_NEAR(lowerLeft.b, 0.5, 0.02);
}

// Flat rectangles are filled by the renderer itself: pixel for pixel as SDL's own fill,
// at fractional and off-surface places and every kind of alpha.
TEST(SdlRenderer, FlatRectanglesBlendExactlyAsSdlFillsThem)
{
    constexpr int Size = 100;
    const std::pair<Rect, Color> rects[] = {
        { { 10.4f, 20.7f, 60.5f, 30.2f }, { 0.9f, 0.2f, 0.1f, 1 } },
        { { -5.5f, 40.2f, 50.9f, 70.6f }, { 0.1f, 0.5f, 0.9f, 0.5f } },
        { { 30.6f, -3.3f, 80.2f, 45.8f }, { 1, 1, 1, 1 / 255.0f } },
        { { 55.1f, 10.9f, 0.4f, 80.3f }, { 0.3f, 0.8f, 0.2f, 0.7f } },
        { { 20.2f, 15.5f, 70.3f, 0.6f }, { 0.6f, 0.1f, 0.7f, 254 / 255.0f } },
        { { 5.8f, 60.1f, 90.4f, 25.7f }, { 0.05f, 0.95f, 0.45f, 0.3f } },
    };
    // The last value is the background. As bytes it is 51, 76.5 rounded to 77, and 102, the same
    // colour the reference surface is filled with below.
    UiDrawList list { Size, Size, {}, { 0.2f, 0.3f, 0.4f, 1 } };
    for (const auto& [rect, color] : rects)
        list.commands.push_back(Flat(rect, color));
    SdlRenderer renderer;
    ASSERT_TRUE(renderer.Draw(list));

    SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(reference);
    ASSERT_NE(sdl, nullptr);
    SDL_FillRect(reference, nullptr, SDL_MapRGBA(reference->format, 51, 77, 102, 255));
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // Rounds to the nearest byte instead of cutting off. A colour off by one here would fail the
    // exact comparison.
    auto byte = [](float c) { return Uint8(std::lround(c * 255)); };
    for (const auto& [rect, color] : rects) {
        // SDL wants the top edge from above, so the upper edge is taken from the height: the first
        // rectangle ends at 20.7 + 30.2 = 50.9, giving a top of 49.1.
        SDL_FRect target { rect.x, float(Size) - rect.YMax(), rect.width, rect.height };
        SDL_SetRenderDrawColor(sdl, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
        SDL_RenderFillRectF(sdl, &target);
    }
    // Flushes SDL's queued fills into `reference` before its pixels are compared.
    SDL_RenderPresent(sdl);
    int differing = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            auto at = [&](SDL_Surface* surface) { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; };
            differing += at(renderer.Surface()) != at(reference);
        }
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(reference);
}

TEST(SdlRenderer, HorizontalFillDrawsOnlyItsShare)
{
    SdlRenderer renderer;
    UiDrawList list { 100, 100, {} };
    auto bar = Flat({ 0, 0, 100, 100 }, { 0, 1, 0, 1 });
    // A share of 0.3 across a 100 wide bar lights columns 0 to 29 from the left, so column 20 is
    // green and column 40 is still background.
    bar.fillAmount = 0.3f;
    list.commands.push_back(bar);
    renderer.Draw(list);
    EXPECT_NEAR(PixelAt(renderer.Surface(), 20, 50).g, 1, 0.01);
    EXPECT_NEAR(PixelAt(renderer.Surface(), 40, 50).g, 0, 0.01);
}

TEST(SdlRenderer, TextIsDrawnAndThePngHasTheFrameSize)
{
    SdlRenderer renderer;
    UiDrawList list { 160, 40, {} };
    UiDrawCommand text;
    text.kind = UiDrawCommand::Kind::Text;
    text.rect = { 0, 0, 160, 40 };
    text.clip = text.rect;
    text.text = "Hello";
    text.fontSize = 24;
    text.alignment = TextAnchor::MiddleCenter;
    list.commands.push_back(text);
    renderer.Draw(list);

    // Only a count of bright pixels is checked, not letter shapes, so the test does not depend on
    // how a font draws its glyphs.
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            lit += PixelAt(renderer.Surface(), x, y).r > 0.5f;
    EXPECT_GT(lit, 50);

    auto file = std::filesystem::temp_directory_path() / "qb_renderer_text.png";
    ASSERT_TRUE(renderer.SavePng(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 160);
    EXPECT_EQ(loaded->h, 40);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

TEST(SdlRenderer, MissingSpriteFileFallsBackToItsColour)
{
    SdlRenderer renderer;
    UiDrawList list { 10, 10, {} };
    auto image = Flat({ 0, 0, 10, 10 }, { 1, 1, 0, 1 });
    image.clip = { 0, 0, 10, 10 };
    // No such file exists, so the rectangle must be filled with the command's yellow instead of
    // being left out.
    image.spriteFile = "sprites/does-not-exist.png";
    list.commands.push_back(image);
    renderer.Draw(list);
    Color pixel = PixelAt(renderer.Surface(), 5, 5);
    EXPECT_NEAR(pixel.r, 1, 0.01);
    EXPECT_NEAR(pixel.g, 1, 0.01);
}

}
}

namespace engine {
namespace {

TEST(SdlRenderer, ShippedSpriteFileIsDrawnTintedByItsColour)
{
    auto root = std::filesystem::temp_directory_path() / "qb_renderer_assets";
    std::filesystem::create_directories(root / "gin");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 255, 0, 255, 255));
    // The picture is written to disk before the renderer is made, under the same folder and name
    // that the command later asks for.
    ASSERT_EQ(IMG_SavePNG(picture, (root / "gin" / "chip.png").string().c_str()), 0);
    SDL_FreeSurface(picture);

    SdlRenderer renderer(root);
    UiDrawList list { 10, 10, {} };
    auto image = Flat({ 0, 0, 10, 10 }, { 1, 1, 0, 1 });
    image.clip = { 0, 0, 10, 10 };
    image.spriteFile = "gin/chip";   // the resource path, without the extension
    list.commands.push_back(image);
    renderer.Draw(list);
    // Magenta art tinted yellow reads red; a placeholder would read yellow.
    Color pixel = PixelAt(renderer.Surface(), 5, 5);
    EXPECT_NEAR(pixel.r, 1, 0.01);
    EXPECT_NEAR(pixel.g, 0, 0.01);
    EXPECT_NEAR(pixel.b, 0, 0.01);
    std::filesystem::remove_all(root);
}

}
}

namespace engine {
namespace {

TEST(SdlRenderer, AnOverlayWithAHoleLeavesTheEllipseUncovered)
{
    SdlRenderer renderer;
    UiDrawList list { 100, 100, {} };
    auto overlay = Flat({ 0, 0, 100, 100 }, { 1, 1, 1, 1 });
    overlay.hole = { 30, 30, 40, 40 };
    list.commands.push_back(overlay);
    renderer.Draw(list);
    EXPECT_NEAR(PixelAt(renderer.Surface(), 50, 50).r, 0, 0.01);   // the hole's centre
    EXPECT_NEAR(PixelAt(renderer.Surface(), 50, 5).r, 1, 0.01);
    EXPECT_NEAR(PixelAt(renderer.Surface(), 1, 1).r, 1, 0.01);     // a corner
    EXPECT_NEAR(PixelAt(renderer.Surface(), 98, 98).r, 1, 0.01);

    // This ellipse is centred on (0, 0) with a radius of 1200, while the farthest corner of the
    // screen is only about 141 away, so nothing of the overlay may remain.
    list.commands[0].hole = { -1200, -1200, 2400, 2400 };   // grown past the screen
    // Drawing again on the same renderer must start from a cleared frame, or the white left by the
    // first draw would still show at this corner.
    renderer.Draw(list);
    EXPECT_NEAR(PixelAt(renderer.Surface(), 1, 1).r, 0, 0.01);
}

}
}
