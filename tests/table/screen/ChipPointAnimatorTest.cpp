// A seat's change from chips to game points at the start of a game, and back after it.
#include "SeatFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "table/screen/Avatar.h"
#include "table/screen/AvatarChipPointAnimator.h"
#include "table/screen/SeatBuilder.h"

namespace {

using qb::AvatarChipPointAnimator;

// Drives one seat's animator with the game's events and reads back alpha, height, text and state
// as time passes. SetUp builds the seat and notes where the chips and the points rest; each test
// then raises an event, lets seconds run and compares against those two positions. Both must be
// noted before an event moves anything.
class ChipPointAnimatorTest : public qb::test::SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        seat = Build([this] { return qb::SeatBuilder::Build(board, true, { 0.5f, 0.5f }, { 0, 0 }); });
        animator = seat->avatarChipPointAnimator;
        chipsRest = Position(animator->chipContainer);
        // The points start hidden, MoveAmountY below their place, so their resting position is the
        // starting one plus that amount.
        pointsRest = Position(animator->pointsObject) + engine::Vector3(0, AvatarChipPointAnimator::MoveAmountY, 0);
    }

    static float Alpha(engine::GameObject* object) { return object->GetComponent<engine::CanvasGroup>()->Alpha(); }
    static engine::Vector3 Position(engine::GameObject* object) { return engine::RectTransform::Of(object)->LocalPosition(); }

    qb::Avatar* seat { nullptr };
    AvatarChipPointAnimator* animator { nullptr };
    engine::Vector3 chipsRest;
    engine::Vector3 pointsRest;
};

TEST_F(ChipPointAnimatorTest, TheFirstRoundTradesTheChipsForThePointsInAboutFiveSeconds)
{
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StateChips);
    EXPECT_FLOAT_EQ(Alpha(animator->pointsObject), 0);
    qb::GameManager::OnRoundStarted.Raise(2500, true);
    EXPECT_EQ(animator->textReducedChips->GetText(), "-2,500");
    // At 1.6 s the deducted amount has faded in and risen to its target, while the chips are still
    // untouched.
    Seconds(1.6);
    EXPECT_NEAR(Alpha(animator->textReducedAmount), 1, 0.01);
    EXPECT_NEAR(Position(animator->textReducedAmount).y, animator->reducedAmountTargetY, 0.5);
    EXPECT_FLOAT_EQ(Alpha(animator->chipContainer), 1);
    // At 3.2 s the amount has gone again, but the swap is not finished, so the state still says
    // chips.
    Seconds(1.6);
    EXPECT_NEAR(Alpha(animator->textReducedAmount), 0, 0.01);
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StateChips);
    // At 5.4 s both have moved up by MoveAmountY: the chips out of their place, the points into
    // theirs.
    Seconds(2.2);
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StatePoints);
    EXPECT_NEAR(Alpha(animator->chipContainer), 0, 0.01);
    EXPECT_NEAR(Position(animator->chipContainer).y, chipsRest.y + AvatarChipPointAnimator::MoveAmountY, 0.5);
    EXPECT_NEAR(Alpha(animator->pointsObject), 1, 0.01);
    EXPECT_NEAR(Position(animator->pointsObject).y, pointsRest.y, 0.5);
}

TEST_F(ChipPointAnimatorTest, ALaterRoundDoesNotReplayTheChange)
{
    qb::GameManager::OnRoundStarted.Raise(2500, false);
    // Six seconds outlast the whole change, so a replay would show by now.
    Seconds(6);
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StateChips);
    EXPECT_FLOAT_EQ(Alpha(animator->chipContainer), 1);
}

TEST_F(ChipPointAnimatorTest, ASyncBeforeTheChangePlaysItAndOneAfterItDoesNot)
{
    // The sync itself carries no cost: the amount comes from the session, which must be staged
    // first.
    game->StageSession([](qb::TableSession& session) { session.GameCost = 700; });
    qb::GameManager::OnTableSynced.Raise({ .StockCount = 20 });
    EXPECT_EQ(animator->textReducedChips->GetText(), "-700");
    Seconds(5.5);
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StatePoints);
    // A different cost makes a second run visible: the label would turn to "-900".
    game->StageSession([](qb::TableSession& session) { session.GameCost = 900; });
    qb::GameManager::OnTableSynced.Raise({ .StockCount = 20 });
    EXPECT_EQ(animator->textReducedChips->GetText(), "-700");
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StatePoints);
}

TEST_F(ChipPointAnimatorTest, AfterThePostGameTheChipsShowAgainAndThePointsWaitBelow)
{
    qb::GameManager::OnRoundStarted.Raise(2500, true);
    Seconds(5.5);
    AvatarChipPointAnimator::WhenPostGameAnimationComplete.Raise();
    // No time passes between the event and these checks, so the return to chips is immediate, not
    // animated.
    EXPECT_EQ(animator->CurrentState(), AvatarChipPointAnimator::StateChips);
    EXPECT_FLOAT_EQ(Alpha(animator->chipContainer), 1);
    EXPECT_FLOAT_EQ(Position(animator->chipContainer).y, chipsRest.y);
    EXPECT_FLOAT_EQ(Alpha(animator->pointsObject), 0);
    EXPECT_FLOAT_EQ(Position(animator->pointsObject).y, pointsRest.y - AvatarChipPointAnimator::MoveAmountY);
}

}
