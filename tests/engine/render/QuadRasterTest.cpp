#include "engine/render/QuadRaster.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Black = 0xFF000000u;

// A picture whose left half is red and right half blue.
RasterImage Halves(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            bool left = x < width / 2;
            p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
        }
    return RasterImage(width, height, rgba.data());
}

struct Surface {
    explicit Surface(int size) : width(size), pixels(size_t(size) * size_t(size), Black) {}
    RasterTarget Target() { return { pixels.data(), width, 0, 0, width, width, 0, 0, width, width }; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    int width;
    std::vector<uint32_t> pixels;
};

}

TEST(QuadRasterTest, AnUprightPictureDrawnSmallerCoversItsRoundedRectangleWithItsHalvesInPlace)
{
    RasterImage picture = Halves(40, 40);
    Surface surface(64);
    // 20 x 20 with its lower-left corner at (10, 40): rows 20..39, columns 10..29.
    DrawRasterQuad(surface.Target(), picture, { { 10, 40 }, { 20, 0 }, { 0, -20 }, { 0, 0, 1, 1 }, { 255, 255, 255, 255 }, true }, 1);
    EXPECT_EQ(surface.At(12, 30), Red);
    EXPECT_EQ(surface.At(27, 30), Blue);
    EXPECT_EQ(surface.At(9, 30), Black);
    EXPECT_EQ(surface.At(30, 30), Black);
    EXPECT_EQ(surface.At(20, 19), Black);
    EXPECT_EQ(surface.At(20, 40), Black);
}

TEST(QuadRasterTest, APictureTurnedAQuarterPutsItsLeftHalfOnTop)
{
    RasterImage picture = Halves(20, 20);
    Surface surface(64);
    // Turned a quarter anticlockwise on screen: "across" points up (y downwards), "up" points left.
    DrawRasterQuad(surface.Target(), picture, { { 40, 40 }, { 0, -20 }, { -20, 0 }, { 0, 0, 1, 1 }, { 255, 255, 255, 255 }, true }, 1);
    EXPECT_EQ(surface.At(30, 35), Red);    // near the picture's left edge: the lower rows
    EXPECT_EQ(surface.At(30, 24), Blue);   // near its right edge: the upper rows
    EXPECT_EQ(surface.At(45, 30), Black);
}

TEST(QuadRasterTest, TintAndClipApply)
{
    RasterImage picture = Halves(10, 10);
    Surface surface(32);
    RasterTarget clipped = surface.Target();
    clipped.clipX1 = 15;
    // Half transparent white tint over black: the red half shows at half strength.
    DrawRasterQuad(clipped, picture, { { 10, 20 }, { 10, 0 }, { 0, -10 }, { 0, 0, 1, 1 }, { 255, 255, 255, 128 }, true }, 1);
    uint32_t red = (surface.At(11, 15) >> 16) & 255;
    EXPECT_NEAR(int(red), 128, 2);
    EXPECT_EQ(surface.At(17, 15), Black);   // beyond the clip
}

TEST(QuadRasterTest, ResampledCopiesAreKeptWhileDrawnAndForgottenAfter)
{
    RasterImage picture = Halves(40, 40);
    const RasterImage::Level* small = picture.ResampledTo({ 0, 0, 1, 1 }, 20, 20, 5);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 20, 20, 9), small);
    picture.ForgetUnusedSince(9);
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 20, 20, 10), small);
    picture.ForgetUnusedSince(11);
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 40, 40, 12), &picture.Full());
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 100000, 100000, 12), nullptr);   // too large to keep: filtered directly
}

TEST(QuadRasterTest, PiecesThatShareAnEdgeAtAFractionalPlaceMeetWithoutAGap)
{
    RasterImage picture = Halves(40, 40);
    Surface surface(64);
    // The left and right halves of the picture as two pieces, meeting at x = 30.5.
    DrawRasterQuad(surface.Target(), picture, { { 10.3f, 40 }, { 20.2f, 0 }, { 0, -20 }, { 0, 0, 0.5f, 1 }, { 255, 255, 255, 255 }, false }, 1);
    DrawRasterQuad(surface.Target(), picture, { { 30.5f, 40 }, { 20.2f, 0 }, { 0, -20 }, { 0.5f, 0, 0.5f, 1 }, { 255, 255, 255, 255 }, false }, 1);
    for (int x = 11; x < 50; ++x)
        EXPECT_NE(surface.At(x, 30), Black) << x;
    EXPECT_EQ(surface.At(25, 30), Red);
    EXPECT_EQ(surface.At(35, 30), Blue);
}
