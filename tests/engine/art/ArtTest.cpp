/*
 * Checks the generated table art by drawing each kind of picture and reading its RGBA bytes back.
 * Faces and avatars are compared as whole pixel buffers, while suit colours, corners and felt are
 * judged from sampled pixels. PNG encoding is tested as a round trip through ImageBytes, along
 * with its refusal of bytes that are no picture. The last test asserts nothing about pixels and
 * leaves two PNGs in the temporary folder.
 */
#include "engine/Resources.h"
#include "engine/art/Art.h"
#include "engine/art/ImageBytes.h"
#include "engine/art/PixelCanvas.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using engine::Art;
using engine::Color;
using engine::PixelCanvas;
using engine::Sprite;

// Rows run from the top with no padding and four bytes a pixel, so in a 100 wide sprite (3, 2)
// starts at byte (2 * 100 + 3) * 4 = 812. There is no range check, so the caller keeps x and y
// inside the sprite.
Color PixelOf(const Sprite& sprite, int x, int y)
{
    const auto& bytes = *sprite.pixels;
    size_t i = (size_t(y) * size_t(sprite.width) + size_t(x)) * 4;
    return { bytes[i] / 255.0f, bytes[i + 1] / 255.0f, bytes[i + 2] / 255.0f, bytes[i + 3] / 255.0f };
}

// How many pixels of a region are strongly red (hearts, diamonds) or dark (spades, clubs).
std::pair<int, int> RedAndDark(const Sprite& sprite, int x0, int y0, int x1, int y1)
{
    int red = 0, dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = PixelOf(sprite, x, y);
            red += c.r > 0.6f && c.g < 0.3f;
            dark += c.r < 0.25f && c.g < 0.25f && c.b < 0.25f;
        }
    return { red, dark };
}

void WritePng(const Sprite& sprite, const std::string& file)
{
    auto bytes = engine::ImageBytes::ToPng(sprite);
    std::ofstream out(std::filesystem::temp_directory_path() / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ArtTest : public qb::test::EngineTest {};

TEST_F(ArtTest, EveryCardHasItsOwnFaceWithTheSuitsColourInItsCorner)
{
    // A set of whole pixel buffers drops duplicates, so two cards with the same face would leave
    // it short of 54.
    std::set<std::vector<uint8_t>> faces;
    for (int id = 0; id < 54; ++id) {
        Sprite card = Art::Card(id);
        ASSERT_EQ(card.width, Art::CardWidth);
        ASSERT_EQ(card.height, Art::CardHeight);
        ASSERT_EQ(card.pixels->size(), size_t(card.width) * size_t(card.height) * 4);
        EXPECT_EQ(card.path, Art::CardPath(id));
        faces.insert(*card.pixels);
        // Ids run in suits of 13, with even suits red: id 14 gives 14 / 13 = 1, a dark suit, and
        // id 26 gives 2, a red one. The two ids past 51 are split by hand, 52 red and 53 dark.
        bool redSuit = id < 52 ? (id / 13) % 2 == 0 : id == 52;
        auto [red, dark] = RedAndDark(card, 6, 6, 52, 90);
        EXPECT_GT(redSuit ? red : dark, 150) << id;
        EXPECT_LT(redSuit ? dark : red, 20) << id;
        // Rounded corners: the very corner is see-through, the middle of an edge is not.
        EXPECT_LT(PixelOf(card, 0, 0).a, 0.1f) << id;
        EXPECT_GT(PixelOf(card, card.width / 2, 1).a, 0.9f) << id;
    }
    EXPECT_EQ(faces.size(), 54u);
}

TEST_F(ArtTest, ThePicturesAreRegisteredUnderTheirPathsWithEveryAvatarDifferent)
{
    Art::RegisterAll();
    EXPECT_EQ(engine::Resources::LoadAllSprites("Sprites/Cards").size(), 55u);
    for (const char* path : { Art::CardBackPath, Art::FeltPath, Art::SeatFramePath, "Sprites/Avatars/Avatar-Default", "Sprites/Avatars/Avatar-7" }) {
        auto sprite = engine::Resources::LoadSprite(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_TRUE(sprite->pixels) << path;
    }
    std::set<std::vector<uint8_t>> avatars;
    for (int id = 0; id < Art::AvatarCount; ++id)
        avatars.insert(*Art::Avatar(id).pixels);
    EXPECT_EQ(avatars.size(), size_t(Art::AvatarCount));
    // Each call must paint the same bytes for the same id, even a large one, so a player's avatar
    // does not change between draws.
    EXPECT_EQ(*Art::Avatar(1234).pixels, *Art::Avatar(1234).pixels);
    Sprite felt = Art::Felt(1280, 720);
    Color centre = PixelOf(felt, 640, 360);
    EXPECT_GT(centre.g, centre.r + 0.2f);
    EXPECT_GT(centre.g, centre.b + 0.1f);
}

TEST_F(ArtTest, ImageBytesRoundTripAndBadBytesAreRefused)
{
    Sprite chip = Art::Chip(1);
    auto png = engine::ImageBytes::ToPng(chip);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto decoded = engine::ImageBytes::ToSprite(png, "chip", "Downloads/chip");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, chip.width);
    EXPECT_EQ(decoded->height, chip.height);
    EXPECT_EQ(*decoded->pixels, *chip.pixels);

    // Text that is plainly no image, and then no bytes at all, must both come back empty rather
    // than throw, and an error must reach the console.
    std::vector<uint8_t> garbage { '<', 'h', 't', 'm', 'l', '>', 0, 1, 2 };
    EXPECT_FALSE(engine::ImageBytes::ToSprite(garbage, "picture", "Downloads/picture"));
    EXPECT_FALSE(engine::ImageBytes::ToSprite({}, "picture", "Downloads/empty"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "could not be decoded"));
}

// Writes the pictures as PNGs for a person to look at (in the temporary folder).
TEST_F(ArtTest, ContactSheetOfTheArt)
{
    constexpr int Columns = 14, Gap = 8;
    int cell = Art::CardWidth + Gap;
    // Five rows are needed because ids 52 and 53 fall in row 52 / 13 = 4, columns 0 and 1. That is
    // why the other pieces on the last row start at column 2, and the card back takes the spare
    // column 13 at the top.
    PixelCanvas sheet(Columns * cell + Gap, 5 * (Art::CardHeight + Gap) + Gap, Color { 0.1f, 0.3f, 0.18f });
    auto place = [&](const Sprite& sprite, int left, int top) { sheet.Draw(sprite, left, top); };
    for (int id = 0; id < 54; ++id)
        place(Art::Card(id), Gap + (id % 13) * cell, Gap + (id / 13) * (Art::CardHeight + Gap));
    place(Art::CardBack(), Gap + 13 * cell, Gap);
    int row = Gap + 4 * (Art::CardHeight + Gap);
    place(Art::SeatFrame(), Gap + 2 * cell, row);
    for (int i = 0; i < 4; ++i)
        place(Art::Avatar(i), Gap + (3 + i) * cell, row);
    place(Art::DefaultAvatar(), Gap + 7 * cell, row);
    // Chips are stepped by a fixed 136 pixels instead of the card cell, starting at column 8, just
    // after the default avatar.
    for (int colour = 0; colour < Art::ChipColours; ++colour)
        place(Art::Chip(colour), Gap + 8 * cell + colour * 136, row);
    WritePng(sheet.ToSprite("sheet", "sheet"), "qb_art_sheet.png");
    WritePng(Art::Felt(1920, 1080), "qb_art_felt.png");
    SUCCEED();
}

}
