#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

Color PixelAt(SDL_Surface* surface, int x, int y)
{
    Uint8 r, g, b, a;
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = *reinterpret_cast<Uint32*>(row + x * 4);
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
}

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
    Color lowerRight = PixelAt(surface, 75, 75);
    EXPECT_NEAR(lowerRight.r, 1, 0.01);
    Color upperRight = PixelAt(surface, 75, 25);
    EXPECT_NEAR(upperRight.r, 0, 0.01);
    Color lowerLeft = PixelAt(surface, 25, 75);
    EXPECT_NEAR(lowerLeft.r, 0.5, 0.02);
    EXPECT_NEAR(lowerLeft.b, 0.5, 0.02);
}

TEST(SdlRenderer, HorizontalFillDrawsOnlyItsShare)
{
    SdlRenderer renderer;
    UiDrawList list { 100, 100, {} };
    auto bar = Flat({ 0, 0, 100, 100 }, { 0, 1, 0, 1 });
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

    list.commands[0].hole = { -1200, -1200, 2400, 2400 };   // grown past the screen
    renderer.Draw(list);
    EXPECT_NEAR(PixelAt(renderer.Surface(), 1, 1).r, 0, 0.01);
}

}
}
