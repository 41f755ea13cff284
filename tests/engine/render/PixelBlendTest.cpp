#include "engine/render/PixelBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

// Premultiplied pixels of every kind of alpha: clear, opaque and in between.
std::vector<uint32_t> Pixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels) {
        uint32_t alpha = std::array<uint32_t, 4> { 0, 255, 1, uint32_t(random() % 256) }[random() % 4];
        auto channel = [&] { return alpha ? uint32_t(random() % (alpha + 1)) : 0u; };
        pixel = alpha << 24 | channel() << 16 | channel() << 8 | channel();
    }
    return pixels;
}

}

// The wide rows must give the very bits the one-pixel forms give, at every length and
// tint, read forwards and mirrored: a row cut elsewhere must look the same.
TEST(PixelBlendTest, WideRowsEqualPixelByPixelBlending)
{
    std::mt19937 random(7);
    const std::array<uint8_t, 4> tints[] = { { 255, 255, 255, 255 }, { 255, 180, 40, 200 }, { 10, 250, 128, 255 }, { 255, 255, 255, 1 } };
    for (int count : { 1, 3, 4, 7, 16, 61 })
        for (const auto& rgba : tints)
            for (bool reversed : { false, true }) {
                blend::Tint tint(rgba);
                std::vector<uint32_t> src = Pixels(random, size_t(count)), under = Pixels(random, size_t(count));
                for (uint32_t& pixel : under)
                    pixel |= 0xFF000000u;
                std::vector<uint32_t> wide = under, single = under, solidWide = under, solidSingle = under;
                blend::OverRow(wide.data(), src.data(), count, tint, reversed);
                for (int i = 0; i < count; ++i)
                    blend::Over(tint.Apply(src[size_t(reversed ? count - 1 - i : i)]), single[size_t(i)]);
                EXPECT_EQ(wide, single) << count << " pixels, tint alpha " << int(rgba[3]) << (reversed ? ", mirrored" : "");
                blend::OverSolid(solidWide.data(), src[0], count);
                for (uint32_t& pixel : solidSingle)
                    blend::Over(src[0], pixel);
                EXPECT_EQ(solidWide, solidSingle) << count << " pixels of one colour";
            }
}
