/*
 * Checks how a point gap is turned into pictures: the bar cut into multiplier segments, the badge,
 * the help popup, and the label that counts a number up or down. The bar tests feed a table of
 * thresholds and multipliers through Animate, then read back the widths, texts and highlights of
 * the objects the bar made. The popup takes its gap from the two players' points in the game
 * model, so those tests set the points first. Time moves only through Step and Advance, so each
 * wait has to cover the animation it follows.
 */
#include "EndingFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiInput.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/PointGapDisplays.h"
#include "table/ending/PostGameScreen.h"
#include "ui/ProgressBar.h"

#include <gmock/gmock.h>

namespace {

using qb::PointGapModifier;
using qb::test::EndingFixture;

// Ranges holds the gaps at which a multiplier begins and Multipliers the value from each of them
// on; below the first threshold the bar shows 1x. The two lists may be given different lengths,
// which one test below relies on.
PointGapModifier GapTable(std::vector<int> ranges, std::vector<int> multipliers)
{
    PointGapModifier modifier;
    modifier.Id = 7;
    modifier.Ranges = std::move(ranges);
    modifier.Multipliers = std::move(multipliers);
    return modifier;
}

class PointGapDisplaysTest : public EndingFixture {
protected:
    void SetUp() override
    {
        EndingFixture::SetUp();
        bar = qb::BuildPointGapDisplayer(canvas, { 0, 0 });
        Step();
    }

    // Width is in bar units, of which the full bar has 600. The defaulted comparison lets
    // ElementsAre match whole segments, with an exact match on the width.
    struct Segment {
        float width;
        std::string text;
        bool selected;
        bool operator==(const Segment&) const = default;
    };
    std::vector<Segment> Segments() const
    {
        std::vector<Segment> segments;
        for (auto* segment : bar->multiplierContainer->GetComponentsInChildren<qb::PointGapMultiplier>())
            if (!segment->Owner()->IsDestroyed())
                segments.push_back({ engine::RectTransform::Of(segment->Owner())->SizeDelta().x,
                    segment->textMultiplierGray->GetText(), segment->IsSelected() });
        return segments;
    }
    std::vector<std::pair<float, std::string>> Dividers() const
    {
        std::vector<std::pair<float, std::string>> dividers;
        for (auto* divider : bar->dividerContainer->GetComponentsInChildren<qb::PointGapDivider>())
            if (!divider->Owner()->IsDestroyed())
                dividers.emplace_back(engine::RectTransform::Of(divider->Owner())->AnchoredPosition().x, divider->textValue->GetText());
        return dividers;
    }
    // The first Step lets the animation begin and 1.1 seconds outlast it. The check on completion
    // makes sure the callers read a finished bar, not one still moving.
    void Animate(const PointGapModifier& modifier, int gap, int multiplier)
    {
        auto drawn = bar->AnimatePointGapModifier(modifier, gap, multiplier);
        Step();
        Advance(1.1);
        EXPECT_TRUE(drawn.IsCompleted());
    }
    float Marker() const { return bar->currentPointGapTransform->AnchoredPosition().x; }

    qb::PointGapDisplayer* bar { nullptr };
};

TEST_F(PointGapDisplaysTest, TheBarIsCutAtEachThresholdWithTheMultiplierInForceHighlighted)
{
    // The bar draws 100 points over 600 units, 6 units a point. Thresholds 10, 25 and 50 therefore
    // cut it at 60, 150 and 300, which leaves widths of 60, 90, 150 and 300. A gap of 30 puts the
    // marker at 180, inside the 3x segment that runs from 25 to 50.
    Animate(GapTable({ 10, 25, 50 }, { 2, 3, 4 }), 30, 3);
    EXPECT_THAT(Dividers(), testing::ElementsAre(testing::Pair(60.f, "10pts"), testing::Pair(150.f, "25pts"), testing::Pair(300.f, "50pts")));
    EXPECT_THAT(Segments(), testing::ElementsAre(Segment { 60, "1x", false }, Segment { 90, "2x", false }, Segment { 150, "3x", true },
                                Segment { 300, "4x", false }));
    EXPECT_FLOAT_EQ(Marker(), 180);
    EXPECT_EQ(bar->textCurrentPointGap->GetText(), "30");
    // The fill is measured in bar units like the marker, not in points.
    EXPECT_EQ(bar->progressBar->Current(), 180);
}

struct GapCase {
    int gap;
    float marker;
    std::string label;
};

class PointGapMarkerTest : public PointGapDisplaysTest, public testing::WithParamInterface<GapCase> {};

TEST_P(PointGapMarkerTest, TheMarkerStopsAtTheGapOrTheRightEnd)
{
    // The multiplier stays at 1 for every gap, since it decides only the highlight and not the
    // marker. A gap of 140 would land at 840 units; it is held at 100 points, so the marker stops
    // at 600 and the label reads 100.
    Animate(GapTable({ 10, 25, 50 }, { 2, 3, 4 }), GetParam().gap, 1);
    EXPECT_FLOAT_EQ(Marker(), GetParam().marker);
    EXPECT_EQ(bar->textCurrentPointGap->GetText(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Gaps, PointGapMarkerTest,
    testing::Values(GapCase { 0, 0, "0" }, GapCase { 30, 180, "30" }, GapCase { 100, 600, "100" }, GapCase { 140, 600, "100" }));

TEST_F(PointGapDisplaysTest, GapZeroHighlightsTheFirstSegmentAndEqualMultipliersAreAllHighlighted)
{
    // Highlighting goes by the multiplier's value and not by the place of the gap. The implied 1x
    // before the first threshold and the listed 1x after it both match, although a gap of 0 lies
    // in the first alone.
    Animate(GapTable({ 10, 25 }, { 1, 2 }), 0, 1);
    EXPECT_THAT(Segments(), testing::ElementsAre(Segment { 60, "1x", true }, Segment { 90, "1x", true }, Segment { 450, "2x", false }));
}

TEST_F(PointGapDisplaysTest, AnEmptyModifierIsOneFullSegmentOfOne)
{
    Animate(GapTable({}, {}), 20, 1);
    EXPECT_THAT(Segments(), testing::ElementsAre(Segment { 600, "1x", true }));
    EXPECT_TRUE(Dividers().empty());
}

TEST_F(PointGapDisplaysTest, ListsOfDifferentLengthsAreBoundedAndLogged)
{
    // The last segment takes the last multiplier in the list, and a middle one with no entry is
    // drawn as 1x. With the single multiplier 2, the segments read 1x, 2x, 1x (missing) and 2x
    // (last), and both 2x segments light up.
    Animate(GapTable({ 10, 25, 50 }, { 2 }), 60, 2);
    EXPECT_THAT(Segments(), testing::ElementsAre(Segment { 60, "1x", false }, Segment { 90, "2x", true }, Segment { 150, "1x", false },
                                Segment { 300, "2x", true }));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "a missing multiplier is drawn as 1"));
    // With one threshold and three multipliers there are two segments, and the last again takes
    // the end of the list: 4x, not 2x. This second draw on the same bar also shows that the old
    // segments are replaced and not added to.
    Animate(GapTable({ 10 }, { 2, 3, 4 }), 60, 4);
    EXPECT_THAT(Segments(), testing::ElementsAre(Segment { 60, "1x", false }, Segment { 540, "4x", true }));
}

TEST_F(PointGapDisplaysTest, ResetEmptiesTheBarAndPutsTheMarkerAtZero)
{
    // A gap of 50 first moves the marker to 300 and the label to 50, so the zeros below can come
    // only from the reset.
    Animate(GapTable({ 10 }, { 2 }), 50, 2);
    bar->ResetPointGap();
    EXPECT_FLOAT_EQ(Marker(), 0);
    EXPECT_EQ(bar->textCurrentPointGap->GetText(), "0");
    EXPECT_EQ(bar->progressBar->Current(), 0);
}

TEST_F(PointGapDisplaysTest, TheBadgeGrowsInHoldsAndHidesItselfAgain)
{
    auto* badge = qb::BuildPointGapModal(canvas);
    // The badge hides itself in its first frames, so the check that it is inactive needs these
    // steps.
    Step(2);
    EXPECT_FALSE(badge->Owner()->ActiveSelf());
    auto played = badge->Animate(4);
    Step();
    EXPECT_TRUE(badge->Owner()->ActiveSelf());
    EXPECT_EQ(badge->textPointGapMultiplier->GetText(), "4x");
    // At 0.9 seconds the badge is at full size and still held; by 2.4 seconds it has finished and
    // switched its own object off.
    Advance(0.9);
    EXPECT_NEAR(badge->multiplierGroup->LocalScale().x, 1, 1e-3);
    Advance(1.5);
    EXPECT_TRUE(played.IsCompleted());
    EXPECT_FALSE(badge->Owner()->ActiveSelf());
}

TEST_F(PointGapDisplaysTest, TheHelpPopupRedrawsForTheCurrentGapAndClosesOnce)
{
    auto* popup = qb::BuildPointGapPopup(canvas);
    Step(2);
    // The gap is read anew at each Show: 40 - 10 = 30 the first time, and 40 - 35 = 5 after the
    // opponent's points change.
    game->Me()->Points = 40;
    game->Opponent()->Points = 10;
    popup->Show();
    Advance(0.6);
    EXPECT_EQ(popup->pointGapDisplayer->textCurrentPointGap->GetText(), "30");
    EXPECT_TRUE(popup->buttonClose->Interactable());
    ASSERT_TRUE(qb::test::Tap("Close"));
    // The button is locked by the first tap, while the popup is still closing, so a second tap
    // cannot start another close.
    EXPECT_FALSE(popup->buttonClose->Interactable());
    Advance(0.3);
    EXPECT_FALSE(popup->Owner()->ActiveSelf());
    game->Opponent()->Points = 35;
    popup->Show();
    Advance(0.6);
    EXPECT_EQ(popup->pointGapDisplayer->textCurrentPointGap->GetText(), "5");
}

// ---------------------------------------------------------------- the counting label

class DeadwoodSumLabelTest : public EndingFixture {
protected:
    void SetUp() override
    {
        EndingFixture::SetUp();
        auto* object = engine::RectTransform::CreateObject("Label", canvas)->Owner();
        // The label and its text sit on one object, and textCount is set before the first Step so
        // that it is there when the label's first frame runs.
        label = object->AddComponent<qb::DeadwoodSumLabel>();
        label->textCount = object->AddComponent<engine::Text>();
        Step();
    }
    qb::DeadwoodSumLabel* label { nullptr };
};

TEST_F(DeadwoodSumLabelTest, ACountStartsFromTheBaseThatOnlySetCountMoves)
{
    label->SetCount(23);
    EXPECT_EQ(label->textCount->GetText(), "23");
    // SetCountAsync changes the text but not the base: after counting to 26, CurrentCount is still
    // 23.
    label->SetCountAsync(26, 0.45f, {});
    Advance(0.46);
    EXPECT_EQ(label->textCount->GetText(), "26");
    EXPECT_EQ(label->CurrentCount(), 23);
    label->SetCountAsync(0, 10, {});
    Advance(0.01);
    // A count that began at the 26 on show would still read about 26 after a hundredth of a
    // second; one that begins at the base cannot exceed 23.
    EXPECT_LE(std::stoi(label->textCount->GetText()), 23) << "the second count starts from the base again";
    // The ten-second count to 0 is still under way here. The new call has to replace it, or the
    // old count would go on writing over the text.
    label->SetCountAsync(1500, 0.5f, {});
    Advance(0.6);
    EXPECT_EQ(label->textCount->GetText(), "1,500");
}

TEST_F(DeadwoodSumLabelTest, ACancelledTokenLeavesTheNumberItShowed)
{
    engine::CancellationTokenSource source;
    label->SetCountAsync(100, 1, source.Token());
    Advance(0.5);
    const auto shown = label->textCount->GetText();
    source.Cancel();
    Advance(1);
    EXPECT_EQ(label->textCount->GetText(), shown);
    // Guards the check above: had the count already reached 100, the text would stay the same
    // whether or not the token was obeyed.
    EXPECT_NE(shown, "100");
}

}
