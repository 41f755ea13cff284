/*
 * Runs the whole path from UI objects to an image file: a small canvas tree is built, flattened
 * into a draw list by UiTree, drawn by the SDL renderer, saved as a PNG and loaded again. It
 * checks the picture's size and that it holds several colours, not where each element lands.
 */
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace engine {
namespace {

class RenderSmokeTest : public qb::test::EngineTest {};

RectTransform* Child(const char* name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    auto* rect = RectTransform::CreateObject(name, parent);
    rect->Place(anchor, position, size);
    return rect;
}

TEST_F(RenderSmokeTest, APanelWithATextAndAButtonRendersToANonBlankPng)
{
    // The size is set before the canvas is made and the draw list is built, and the saved picture
    // must come out at exactly this size.
    Screen::SetSize(640, 360);
    auto* canvas = RectTransform::CreateObject("Canvas");
    canvas->Owner()->AddComponent<Canvas>();
    auto* panel = Child("Panel", canvas, { 0.5f, 0.5f }, { 0, 0 }, { 400, 240 });
    panel->Owner()->AddComponent<Image>()->SetColor({ 0.15f, 0.3f, 0.5f, 1 });
    // Anchors are fractions of the parent with y upwards: (0.5, 1) is the middle of the panel's
    // top edge, so -40 moves the title down into it. The button hangs from the bottom edge and
    // moves up by 50.
    auto* title = Child("Title", panel, { 0.5f, 1 }, { 0, -40 }, { 360, 50 });
    auto* text = title->Owner()->AddComponent<Text>();
    text->SetText("Connection lost");
    text->SetFontSize(28);
    text->SetColor(Color::White());
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto* button = Child("OK", panel, { 0.5f, 0 }, { 0, 50 }, { 160, 60 });
    button->Owner()->AddComponent<Image>()->SetColor({ 0.2f, 0.7f, 0.3f, 1 });
    button->Owner()->AddComponent<Button>();
    auto* label = Child("Label", button, { 0.5f, 0.5f }, { 0, 0 }, { 160, 60 });
    label->Owner()->AddComponent<Text>()->SetText("OK");

    SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Draw(UiTree::BuildDrawList());
    auto file = std::filesystem::temp_directory_path() / "qb_render_smoke.png";
    ASSERT_TRUE(renderer.SavePng(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 360);
    // Conversion gives four bytes a pixel whatever format the PNG loaded as, which lets the loop
    // below read the rows as one run of 32-bit values.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    auto* pixels = static_cast<Uint32*>(rgba->pixels);
    // Every seventh pixel is enough, about 33,000 samples. As 640 is not a multiple of 7, the
    // sampled columns shift from row to row instead of forming fixed stripes.
    for (int i = 0; i < rgba->w * rgba->h; i += 7)
        colours.insert(pixels[i]);
    EXPECT_GT(colours.size(), 4u);   // background, panel, button and anti-aliased text
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

}
}
