/*
 * Draws small two-colour pictures and polygons into a plain pixel buffer and checks which pixels
 * change and to what. A quad is given by a corner, an "across" vector and an "up" vector in screen
 * coordinates with y downwards, so upright pictures have a negative up. The frame number passed
 * with each draw drives the copies a RasterImage keeps, and several tests depend on those numbers
 * rising in order. Exact results are compared with a direct draw, and polygon fills with SDL's
 * software renderer.
 */
#include "engine/render/QuadRaster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <vector>

using namespace engine;

namespace {

// Packed as alpha, red, green, blue from the top byte down, unlike the byte-by-byte RGBA that a
// picture is built from.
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

// A square, opaque black canvas. Target() hands out a pointer into its pixels, so the Surface must
// outlive the target, and the full square is the clip until a test narrows it.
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
    // Across starts at y = 40 and runs 20 pixels up, so y = 35 is 5 / 20 = 0.25 of the way into
    // the picture, the red half, and y = 24 is 0.8, the blue half.
    EXPECT_EQ(surface.At(30, 35), Red);    // near the picture's left edge: the lower rows
    EXPECT_EQ(surface.At(30, 24), Blue);   // near its right edge: the upper rows
    EXPECT_EQ(surface.At(45, 30), Black);
}

TEST(QuadRasterTest, TintAndClipApply)
{
    RasterImage picture = Halves(10, 10);
    Surface surface(32);
    RasterTarget clipped = surface.Target();
    // The clip's end is exclusive. The quad spans columns 10 to 19, so column 17 would be painted
    // were it not for the clip at 15.
    clipped.clipX1 = 15;
    // Half transparent white tint over black: the red half shows at half strength.
    DrawRasterQuad(clipped, picture, { { 10, 20 }, { 10, 0 }, { 0, -10 }, { 0, 0, 1, 1 }, { 255, 255, 255, 128 }, true }, 1);
    // Red sits in bits 16 to 23. Full red at alpha 128 over black gives 255 * 128 / 255 = 128,
    // with two steps allowed for rounding.
    uint32_t red = (surface.At(11, 15) >> 16) & 255;
    EXPECT_NEAR(int(red), 128, 2);
    EXPECT_EQ(surface.At(17, 15), Black);   // beyond the clip
}

TEST(QuadRasterTest, ResampledCopiesAreKeptWhileDrawnAndForgottenAfter)
{
    RasterImage picture = Halves(40, 40);
    // The last argument is the frame of use. Comparing pointers below proves that the same copy is
    // returned, not an equal one made again.
    const RasterImage::Level* small = picture.ResampledTo({ 0, 0, 1, 1 }, 20, 20, 5);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 20, 20, 9), small);
    // The copy was last used in frame 9, so forgetting what is unused since 9 must keep it.
    picture.ForgetUnusedSince(9);
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 20, 20, 10), small);
    // The last use is now frame 10, which is older than 11, so `small` must not be read or
    // compared after this.
    picture.ForgetUnusedSince(11);
    // Asking for the picture's own size needs no resampling and returns the full level itself.
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 40, 40, 12), &picture.Full());
    EXPECT_EQ(picture.ResampledTo({ 0, 0, 1, 1 }, 100000, 100000, 12), nullptr);   // too large to keep: filtered directly
}

TEST(QuadRasterTest, PiecesThatShareAnEdgeAtAFractionalPlaceMeetWithoutAGap)
{
    RasterImage picture = Halves(40, 40);
    Surface surface(64);
    // The left and right halves of the picture as two pieces, meeting at x = 30.5.
    DrawRasterQuad(surface.Target(), picture, { { 10.3f, 40 }, { 20.2f, 0 }, { 0, -20 }, { 0, 0, 0.5f, 1 }, { 255, 255, 255, 255 }, false }, 1);
    // The first piece ends at 10.3 + 20.2 = 30.5, where this one starts. Column 30 is cut in the
    // middle, and if each piece left it to the other it would stay black.
    DrawRasterQuad(surface.Target(), picture, { { 30.5f, 40 }, { 20.2f, 0 }, { 0, -20 }, { 0.5f, 0, 0.5f, 1 }, { 255, 255, 255, 255 }, false }, 1);
    for (int x = 11; x < 50; ++x)
        EXPECT_NE(surface.At(x, 30), Black) << x;
    EXPECT_EQ(surface.At(25, 30), Red);
    EXPECT_EQ(surface.At(35, 30), Blue);
}

TEST(QuadRasterTest, AMirroredPictureIsCopiedMirrored)
{
    RasterImage picture = Halves(20, 20);
    Surface surface(64);
    // Face down: "across" runs leftwards from the lower-right corner at (30, 40).
    DrawRasterQuad(surface.Target(), picture, { { 30, 40 }, { -20, 0 }, { 0, -20 }, { 0, 0, 1, 1 }, { 255, 255, 255, 255 }, true }, 1);
    // Across starts at x = 30 and runs left, so column 12 is about 18 / 20 = 0.9 into the picture,
    // which is its blue half.
    EXPECT_EQ(surface.At(12, 30), Blue);
    EXPECT_EQ(surface.At(27, 30), Red);
    EXPECT_EQ(surface.At(9, 30), Black);
    EXPECT_EQ(surface.At(30, 30), Black);
}

// A turned picture drawn the same way frame after frame is drawn from a copy made the
// second frame; every frame, and a part of one redrawn through a narrower clip, equals
// drawing it directly pixel for pixel.
TEST(QuadRasterTest, ATurnedPictureKeptAsACopyDrawsExactlyAsDrawnDirectly)
{
    RasterImage picture = Halves(40, 40);
    // Both vectors have length 20, as 17.32 squared plus 10 squared is about 400, so this is a 20
    // x 20 square turned by 30 degrees at a fractional place.
    RasterQuad turned { { 20.3f, 50.6f }, { 17.32f, -10 }, { -10, -17.32f }, { 0, 0, 1, 1 }, { 255, 230, 200, 255 }, true };
    Surface direct(64);
    // The direct result comes from a separate picture, so that `picture` enters the loop with no
    // earlier draw counted towards keeping a copy.
    RasterImage fresh = Halves(40, 40);
    DrawRasterQuad(direct.Target(), fresh, turned, 1);
    size_t before = picture.KeptBytes();
    for (uint64_t frame = 1; frame <= 3; ++frame) {
        Surface surface(64);
        DrawRasterQuad(surface.Target(), picture, turned, frame);
        EXPECT_EQ(surface.pixels, direct.pixels) << "frame " << frame;
    }
    EXPECT_GT(picture.KeptBytes(), before + 40u * 40u * 4u) << "a turned copy is kept";

    Surface part(64);
    RasterTarget clipped = part.Target();
    clipped.clipX0 = 25, clipped.clipY0 = 30, clipped.clipX1 = 40, clipped.clipY1 = 45;
    // By now the turned copy exists, so this draws part of it through the clip. Pixels outside
    // must stay black and those inside must match the unclipped draw exactly.
    DrawRasterQuad(clipped, picture, turned, 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 25 && x < 40 && y >= 30 && y < 45;
            ASSERT_EQ(part.At(x, y), inside ? direct.At(x, y) : Black) << x << "," << y;
        }
}

TEST(QuadRasterTest, ThePremultipliedPictureIsForgottenWhileOnlyItsSizedCopyIsDrawnAndMadeAgainAlike)
{
    RasterImage picture = Halves(40, 40);
    // Copied by value, because the level inside the picture is dropped later in the test and a
    // reference would not survive it.
    std::vector<uint32_t> full = picture.Full().pixels;
    Surface surface(64);
    RasterQuad smaller { { 10, 40 }, { 20, 0 }, { 0, -20 }, { 0, 0, 1, 1 }, { 255, 255, 255, 255 }, true };
    DrawRasterQuad(surface.Target(), picture, smaller, 1);
    // The level was asked for by Full() and the first draw, so this call frees nothing and starts
    // the count of idle frames afresh.
    EXPECT_EQ(picture.ForgetLevelsIfUnused(3), 0u) << "asked for this frame";
    size_t kept = picture.KeptBytes();
    // These draws find the 20 x 20 copy already made and no longer need the full level, so they
    // leave it idle.
    for (uint64_t frame = 2; frame <= 4; ++frame)
        DrawRasterQuad(surface.Target(), picture, smaller, frame);
    EXPECT_EQ(picture.ForgetLevelsIfUnused(3), 0u) << "one frame without it";
    EXPECT_EQ(picture.ForgetLevelsIfUnused(3), 0u);
    // The third idle call in a row reaches the limit of 3 and reports the freed bytes, at least 40
    // * 40 * 4 = 6400.
    EXPECT_GE(picture.ForgetLevelsIfUnused(3), 40u * 40u * 4u);
    EXPECT_LT(picture.KeptBytes(), kept);
    EXPECT_EQ(picture.Full().pixels, full);
}

// A polygon filled by the rasteriser (a card's shine band) matches SDL's own blended
// triangles: within a step of rounding, and covering other pixels only along the outline.
TEST(QuadRasterTest, AFilledPolygonMatchesSdlsTriangles)
{
    constexpr int Size = 64;
    // A slanted band, a triangle, and a diamond whose tips lie outside the 64 x 64 surface on all
    // four sides, so clipping is covered as well.
    const std::vector<Vector2> shapes[] = {
        { { 5.3f, 60.2f }, { 20.7f, 3.1f }, { 40.2f, 3.1f }, { 24.9f, 60.2f } },
        { { 10.5f, 10.5f }, { 55.2f, 20.3f }, { 30.1f, 58.8f } },
        { { -8, 30 }, { 30, -8 }, { 70, 30 }, { 30, 70 } },
    };
    const std::array<uint8_t, 4> colour { 255, 255, 242, 140 };
    for (const auto& shape : shapes) {
        Surface ours(Size);
        // The background changes at each pixel, red by column and green by row up to 63 * 4 = 252,
        // so blending over the wrong destination pixel would show up as a difference.
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                ours.pixels[size_t(y * Size + x)] = 0xFF000040u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8;
        std::vector<uint32_t> reference = ours.pixels;
        // SDL draws straight into `reference` without owning it, so the vector must outlive the
        // surface and must be copied before either side draws.
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormatFrom(reference.data(), Size, Size, 32, Size * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        std::vector<SDL_Vertex> fan;
        // A fan from the first corner turns n corners into n - 2 triangles: four corners give (0,
        // 1, 2) and (0, 2, 3). This fits only convex shapes.
        for (size_t i = 1; i + 1 < shape.size(); ++i)
            for (const Vector2& p : { shape[0], shape[i], shape[i + 1] })
                fan.push_back({ { p.x, p.y }, { colour[0], colour[1], colour[2], colour[3] }, { 0, 0 } });
        SDL_RenderGeometry(sdl, nullptr, fan.data(), int(fan.size()), nullptr, 0);
        // SDL may queue drawing commands, so they are flushed here before `reference` is read.
        SDL_RenderPresent(sdl);
        FillRasterPolygon(ours.Target(), shape, colour);

        int covered = 0, outline = 0;
        for (size_t i = 0; i < reference.size(); ++i) {
            int worst = 0;
            for (int shift : { 0, 8, 16, 24 })
                worst = std::max(worst, std::abs(int(ours.pixels[i] >> shift & 255) - int(reference[i] >> shift & 255)));
            // The background is worked out again from the index, column i % 64 and row i / 64, to
            // count what our fill changed. This guards against both sides matching by drawing
            // nothing.
            covered += ours.pixels[i] != (0xFF000040u | uint32_t(i % Size * 4) << 16 | uint32_t(i / Size * 4) << 8);
            // A channel off by up to 2 counts as rounding. Larger gaps mean only one side covered
            // the pixel, and at most 128 of those are allowed, in keeping with a thin outline.
            outline += worst > 2;
        }
        EXPECT_GT(covered, 300);
        EXPECT_LE(outline, 2 * Size) << "pixels covered by one and not the other";
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(theirs);
    }
}
