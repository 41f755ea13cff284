/*
 * Checks the easing curves, which turn a time from 0 to 1 into a progress value. A table holds
 * each curve's midpoint and runs the same checks of start, middle, end and out-of-range times over
 * all of them, and a count guards the table against gaps. Separate tests cover the flash curves,
 * which take a flash count and a period, and the mirror symmetry of the InOut curves.
 */
#include "engine/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;

// The value halfway may lie outside 0 to 1, as the Back and Elastic curves overshoot: InBack is
// about -0.088 there.
struct EaseCase {
    Ease ease;
    float atHalf;
};

class EaseTable : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroEndsAtOneAndPassesItsMidpoint)
{
    const auto& param = GetParam();
    EXPECT_FLOAT_EQ(engine::Evaluate(param.ease, 0), 0);
    // The table's midpoints are rounded to seven decimals, hence a tolerance here and a stricter
    // comparison at the ends.
    EXPECT_NEAR(engine::Evaluate(param.ease, 0.5f), param.atHalf, 1e-5);
    EXPECT_FLOAT_EQ(engine::Evaluate(param.ease, 1), 1);
    // Times outside the range are held to it: -3 counts as 0 and 4 as 1.
    EXPECT_FLOAT_EQ(engine::Evaluate(param.ease, -3), 0);
    EXPECT_FLOAT_EQ(engine::Evaluate(param.ease, 4), 1);
}

// Midpoints from the closed forms of each curve.
INSTANTIATE_TEST_SUITE_P(EveryEase, EaseTable,
    testing::Values(
        EaseCase { Ease::Linear, 0.5f },
        EaseCase { Ease::InSine, 0.2928932f }, EaseCase { Ease::OutSine, 0.7071068f }, EaseCase { Ease::InOutSine, 0.5f },
        EaseCase { Ease::InQuad, 0.25f }, EaseCase { Ease::OutQuad, 0.75f }, EaseCase { Ease::InOutQuad, 0.5f },
        EaseCase { Ease::InCubic, 0.125f }, EaseCase { Ease::OutCubic, 0.875f }, EaseCase { Ease::InOutCubic, 0.5f },
        EaseCase { Ease::InQuart, 0.0625f }, EaseCase { Ease::OutQuart, 0.9375f }, EaseCase { Ease::InOutQuart, 0.5f },
        EaseCase { Ease::InQuint, 0.03125f }, EaseCase { Ease::OutQuint, 0.96875f }, EaseCase { Ease::InOutQuint, 0.5f },
        EaseCase { Ease::InExpo, 0.03125f }, EaseCase { Ease::OutExpo, 0.96875f }, EaseCase { Ease::InOutExpo, 0.5f },
        EaseCase { Ease::InCirc, 0.1339746f }, EaseCase { Ease::OutCirc, 0.8660254f }, EaseCase { Ease::InOutCirc, 0.5f },
        EaseCase { Ease::InBack, -0.0876975f }, EaseCase { Ease::OutBack, 1.0876975f }, EaseCase { Ease::InOutBack, 0.5f },
        EaseCase { Ease::InElastic, -0.015625f }, EaseCase { Ease::OutElastic, 1.015625f }, EaseCase { Ease::InOutElastic, 0.5f },
        EaseCase { Ease::InBounce, 0.234375f }, EaseCase { Ease::OutBounce, 0.765625f }, EaseCase { Ease::InOutBounce, 0.5f },
        EaseCase { Ease::Flash, 0.5f }, EaseCase { Ease::InFlash, 0.25f }, EaseCase { Ease::OutFlash, 0.75f },
        EaseCase { Ease::InOutFlash, 0.5f }),
    [](const testing::TestParamInfo<EaseCase>& info) { return std::string(engine::EaseName(info.param.ease)); });

// One linear curve, ten families of three and four flash curves make 35. A new curve needs a row
// in the table as well as a new number here.
TEST(EaseTest, TableCoversEveryEase)
{
    // Guards the table above against a curve added to the enumeration and left out here.
    EXPECT_EQ(engine::EaseCount, 35);
}

TEST(EaseTest, FlashesCrossBackAndForthAndEvenCountsEndWhereTheyStarted)
{
    using engine::Evaluate;
    // Four flashes: up, down, up, down, each a quarter of the time.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 0.25f, 4, 0), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 0.5f, 4, 0), 0);
    // 0.625 is the middle of the third quarter, on the way up again, hence one half.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 0.625f, 4, 0), 0.5f);
    // An even number of flashes ends back at 0 and an odd number, as in the next check, at 1.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 1, 4, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutFlash, 1, 3, 0), 1);
    // Halfway up the first flash the plain value is 0.5, and the In variant squares it to 0.25.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InFlash, 0.125f, 4, 0), 0.25f);
    // A positive period shrinks the later flashes, a negative one the earlier.
    EXPECT_LT(Evaluate(Ease::Flash, 0.75f, 4, 1), Evaluate(Ease::Flash, 0.25f, 4, 1));
    EXPECT_GT(Evaluate(Ease::Flash, 0.75f, 4, -1), Evaluate(Ease::Flash, 0.25f, 4, -1));
    // Curves other than the flashes ignore the two extra arguments: OutQuad keeps its usual
    // midpoint.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f, 4, 1), 0.75f);
}

TEST(EaseTest, InOutCurvesAreSymmetric)
{
    for (int index = 0; index < engine::EaseCount; ++index) {
        auto ease = static_cast<Ease>(index);
        // Searching backwards from position 0 matches only at the start of the name. Picking
        // curves by name also covers InOut curves added later.
        if (std::string(engine::EaseName(ease)).rfind("InOut", 0) != 0)
            continue;
        // Times below one half are enough, as each is compared with its mirror: InOutQuad gives
        // 0.18 at 0.3 and 0.82 at 0.7.
        for (float t : { 0.1f, 0.3f, 0.45f })
            EXPECT_NEAR(engine::Evaluate(ease, t), 1 - engine::Evaluate(ease, 1 - t), 1e-5) << engine::EaseName(ease) << " at " << t;
    }
}

}
