/*
 * Checks the geometry of a hand fan: how far each slot turns, where it sits, and which slot a drop
 * at a given x falls into. Every test builds its own fan for up to 12 cards with a spread of 15,
 * so neighbours differ by 15 / 12 = 1.25. The expected numbers follow from that step and from the
 * two vectors, whose sum is where a lone card stands.
 */
#include "table/cards/HandFan.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

struct FanCase {
    int count;
    float firstAngle;
    float lastAngle;
};

class HandFanAngles : public testing::TestWithParam<FanCase> {};

TEST_P(HandFanAngles, OuterSlotsTurnByTheDefaultSpread)
{
    const HandFan fan(12, 15, { 0, 40, 0 }, { 0, -46, 0 });
    const auto [count, first, last] = GetParam();
    EXPECT_NEAR(fan.Rotation(count, 0).z, first, 1e-4);
    EXPECT_NEAR(fan.Rotation(count, count - 1).z, last, 1e-4);
    for (int slot = 1; slot < count; ++slot) {
        EXPECT_NEAR(fan.Rotation(count, slot - 1).z - fan.Rotation(count, slot).z, 1.25f, 1e-4) << "neighbours differ by 15 / 12";
        EXPECT_LT(fan.Position(count, slot - 1).x, fan.Position(count, slot).x) << "x grows from left to right";
    }
}

// The outer angle is (count - 1) * 1.25 / 2: ten cards give 9 * 1.25 / 2 = 5.625.
INSTANTIATE_TEST_SUITE_P(Counts, HandFanAngles,
    testing::Values(FanCase { 10, 5.625f, -5.625f }, FanCase { 11, 6.25f, -6.25f }, FanCase { 2, 0.625f, -0.625f }));

TEST(HandFan, OneCardStandsUnturnedAtOriginPlusOffset)
{
    const HandFan fan(12, 15, { 1, 40, 0.5f }, { 0, -46, 0 });
    EXPECT_FLOAT_EQ(fan.Rotation(1, 0).z, 0);
    EXPECT_NEAR(fan.Position(1, 0).x, 1, 1e-5);
    EXPECT_NEAR(fan.Position(1, 0).y, -6, 1e-5);
    EXPECT_NEAR(fan.Position(1, 0).z, 0.5f, 1e-5);
    EXPECT_TRUE(fan.HasLayout(12));
    EXPECT_FALSE(fan.HasLayout(13));
    EXPECT_FALSE(fan.HasLayout(0));
}

TEST(HandFan, TheSlotsCentreIsTheFansCentre)
{
    const HandFan fan(12, 15, { 0, 40, 0 }, { 0, -46, 0 });
    EXPECT_NEAR(fan.Position(10, 0).x, -fan.Position(10, 9).x, 1e-4);
    EXPECT_NEAR(fan.Position(10, 0).y, fan.Position(10, 9).y, 1e-4);
    EXPECT_LT(fan.Position(10, 0).y, fan.Position(10, 4).y) << "the outer cards sink along the arc";
}

TEST(HandFan, DropSlotIsTheFirstSlotStrictlyRightOfThePointer)
{
    const HandFan fan(12, 15, { 0, 40, 0 }, { 0, -46, 0 });
    const float x3 = fan.Position(5, 3).x;
    const float x2 = fan.Position(5, 2).x;
    EXPECT_EQ(fan.DropSlot(5, -100), 0);
    EXPECT_EQ(fan.DropSlot(5, (x2 + x3) / 2), 3);
    EXPECT_EQ(fan.DropSlot(5, x3), 4) << "a pointer exactly on a slot goes to the next one";
    // Nothing lies right of this pointer, so the last slot is the answer.
    EXPECT_EQ(fan.DropSlot(5, 100), 4);
    // Without a layout the answer is count - 1: 13 cards give 12, and an empty hand gives -1,
    // which is no slot.
    EXPECT_EQ(fan.DropSlot(13, 0), 12) << "no layout for 13 cards";
    EXPECT_EQ(fan.DropSlot(0, 0), -1);
}

}
}
