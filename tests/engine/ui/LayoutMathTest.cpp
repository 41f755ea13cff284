/*
 * Checks the layout arithmetic on plain numbers, with no objects or canvas: Along places items one
 * after another, Across places them side by side on the other axis, and the grid functions count
 * columns and place cells. An item holds its minimum, preferred and flexible sizes, then the
 * current size, which counts when the axis does not control sizes.
 */
#include "engine/ui/LayoutMath.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Item = LayoutMath::Item;

TEST(LayoutMath, AlongKeepsUncontrolledSizesAndAlignsTheRun)
{
    LayoutAxis axis { .paddingStart = 10, .paddingEnd = 10, .spacing = 5, .alignment = 0.5f };
    std::vector<Item> items { { {}, 50 }, { {}, 30 } };
    // 10 + 50 + 5 + 30 + 10 = 105 needed in 205: the run moves right by half the surplus.
    auto slots = LayoutMath::Along(items, 205, axis);
    ASSERT_EQ(slots.size(), 2u);
    // The surplus is 205 - 105 = 100, so the run starts at 10 + 50 = 60 and the second item at 60
    // + 50 + 5 = 115.
    EXPECT_EQ(slots[0], (LayoutSlot { 60, 50 }));
    EXPECT_EQ(slots[1], (LayoutSlot { 115, 30 }));
    auto totals = LayoutMath::TotalsAlong(items, axis);
    EXPECT_FLOAT_EQ(totals.preferred, 105);
}

TEST(LayoutMath, AlongShareSurplusByFlexibleWeights)
{
    LayoutAxis axis { .spacing = 0, .controlSize = true };
    std::vector<Item> items { { { 0, 20, 1 }, 0 }, { { 0, 20, 3 }, 0 } };
    auto slots = LayoutMath::Along(items, 120, axis);
    // Preferred sizes take 40 of 120; the other 80 is shared 1 to 3, giving 20 + 20 and 20 + 60.
    EXPECT_EQ(slots[0], (LayoutSlot { 0, 40 }));
    EXPECT_EQ(slots[1], (LayoutSlot { 40, 80 }));
}

TEST(LayoutMath, AlongShrinksTowardsMinimumsWhenShortOfRoom)
{
    LayoutAxis axis { .controlSize = true };
    std::vector<Item> items { { { 10, 50, 0 }, 0 }, { { 30, 50, 0 }, 0 } };
    // 60 available between minimum 40 and preferred 100: one third of the way.
    auto slots = LayoutMath::Along(items, 60, axis);
    // Each item gets a third of its own range: 40 for the first, 20 for the second.
    EXPECT_FLOAT_EQ(slots[0].size, 10 + 40.0f / 3);
    EXPECT_FLOAT_EQ(slots[1].size, 30 + 20.0f / 3);
    EXPECT_FLOAT_EQ(slots[1].offset, slots[0].size);
}

TEST(LayoutMath, ForceExpandSplitsTheRoomEvenly)
{
    LayoutAxis axis { .paddingStart = 4, .paddingEnd = 4, .spacing = 2, .controlSize = true, .forceExpand = true };
    std::vector<Item> items(3);
    auto slots = LayoutMath::Along(items, 108, axis);
    // Padding takes 8 and the two gaps 4, leaving 96 / 3 = 32 each, though the items ask for
    // nothing.
    EXPECT_EQ(slots[0], (LayoutSlot { 4, 32 }));
    EXPECT_EQ(slots[1], (LayoutSlot { 38, 32 }));
    EXPECT_EQ(slots[2], (LayoutSlot { 72, 32 }));
}

TEST(LayoutMath, AcrossFillsFlexibleChildrenAndAlignsFixedOnes)
{
    LayoutAxis axis { .paddingStart = 10, .paddingEnd = 10, .alignment = 1, .controlSize = true };
    std::vector<Item> items { { { 0, 20, 1 }, 0 }, { { 0, 20, 0 }, 0 } };
    auto slots = LayoutMath::Across(items, 100, axis);
    EXPECT_EQ(slots[0], (LayoutSlot { 10, 80 }));
    // The fixed item keeps its 20 and ends at the far padding: 100 - 10 - 20 = 70.
    EXPECT_EQ(slots[1], (LayoutSlot { 70, 20 }));
}

TEST(LayoutMath, GridFlexibleFitsAsManyColumnsAsTheWidthHolds)
{
    LayoutMath::Grid grid { .cellSize = { 100, 50 }, .spacing = { 10, 5 }, .paddingLeft = 5, .paddingTop = 5 };
    // Three columns need 5 + 3 * 100 + 2 * 10 = 325; a fourth would need 435.
    EXPECT_EQ(LayoutMath::GridColumns(7, 335, grid), 3);
    auto cells = LayoutMath::GridCells(7, { 335, 400 }, grid);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0], (Vector2 { 5, 5 }));
    EXPECT_EQ(cells[2], (Vector2 { 225, 5 }));
    EXPECT_EQ(cells[3], (Vector2 { 5, 60 }));
    EXPECT_EQ(cells[6], (Vector2 { 5, 115 }));
    // Seven cells in three columns make three rows: 5 + 3 * 50 + 2 * 5 = 165 high.
    EXPECT_EQ(LayoutMath::GridPreferredSize(7, 335, grid), (Vector2 { 325, 165 }));
}

TEST(LayoutMath, GridFixedCounts)
{
    LayoutMath::Grid grid { .constraint = LayoutMath::GridConstraint::FixedColumnCount, .constraintCount = 2 };
    EXPECT_EQ(LayoutMath::GridColumns(5, 10, grid), 2);
    grid.constraint = LayoutMath::GridConstraint::FixedRowCount;
    // Five cells in two rows need three columns, rounded up; the width of 10 plays no part.
    EXPECT_EQ(LayoutMath::GridColumns(5, 10, grid), 3);
    EXPECT_TRUE(LayoutMath::GridCells(0, { 10, 10 }, grid).empty());
}

}
}
