/*
 * Runs a card's timed movements frame by frame and checks position, scale, rotation and raised
 * events at chosen moments. The fixture puts up a discard pile at (3, 3) with scale 0.9, whose
 * position and scale the throws receive as their target. Throws, deals and ending moves return an
 * object that tells when they are completed, while Card's static events mark the stages on the
 * way. Tests step in frames of 1/60 second where the middle of a movement matters, and advance the
 * clock in one jump where just the result does.
 */
#include "table/cards/CardsFixture.h"

#include "engine/ManualClock.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/VirtualCamera.h"
#include "table/cards/ShiningCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qb::test {
namespace {

using engine::Vector3;

class CardMotionTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        pile = engine::Transform::CreateObject("Discard");
        pile->SetPosition({ 3, 3, 0 });
        pile->SetLocalScale({ 0.9f, 0.9f, 0.9f });
        // The container is static on Card, so each test hands over the pile it has just created.
        Card::SetDiscardContainer(pile);
    }

    // Steps whole frames until the game time reaches the given second.
    void RunTo(double seconds)
    {
        // The small tolerance absorbs rounding in the summed frame times. Without it, 12 frames of
        // 1/60 could fall a hair short of 0.2 and cost one frame more.
        while (engine::Time::GameTime() + 1e-9 < seconds)
            Step();
    }

    // The face's sorting order tells which side shows: 1 with the face up, -1 with the back up.
    static float FaceOrder(Card* card) { return float(card->Owner()->Find("Face")->GetComponent<engine::SpriteRenderer>()->SortingOrder()); }

    engine::Transform* pile { nullptr };
};

// `half` is the time in seconds until the card stands edge-on; the whole turn takes twice as long.
struct FlipCase {
    bool longFlip;
    double half;
};

class CardFlipTest : public CardMotionTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(CardFlipTest, TurnsEdgeOnAtTheHalfAndShowsTheOtherSideAfter)
{
    Card* card = HandCard(7, { 0, 0, 0 });
    const double start = engine::Time::GameTime();
    card->SetFlipped(true, true, GetParam().longFlip);
    // The flag changes with the call, long before the animation has turned the card.
    EXPECT_TRUE(card->IsFlipped());
    RunTo(start + GetParam().half);
    EXPECT_NEAR(card->GetTransform()->LocalEulerAngles().y, 90, 1);
    // The visible side changes just after the half. For the long flip that is 0.2 s plus one
    // frame, with the turn ending at 0.4 s.
    RunTo(start + GetParam().half + 1.0 / 60);
    EXPECT_EQ(FaceOrder(card), -1);
    RunTo(start + 2 * GetParam().half + 1.0 / 60);
    EXPECT_NEAR(card->GetTransform()->LocalEulerAngles().y, 180, 0.01f);

    // And back to the face, ending exactly on the rotation asked for.
    card->RotationAfterUnflip = { 0, 0, 10 };
    const double back = engine::Time::GameTime();
    card->UnFlip(true, GetParam().longFlip);
    // Two spare frames let the turn end and the final rotation be set; that rotation is compared
    // exactly.
    RunTo(back + 2 * GetParam().half + 2.0 / 60);
    EXPECT_EQ(FaceOrder(card), 1);
    EXPECT_EQ(card->GetTransform()->LocalEulerAngles(), (Vector3 { 0, 0, 10 }));
}

INSTANTIATE_TEST_SUITE_P(Cards, CardFlipTest, testing::Values(FlipCase { true, 0.2 }, FlipCase { false, 0.1 }),
    [](const testing::TestParamInfo<FlipCase>& info) { return info.param.longFlip ? "Long" : "Short"; });

TEST_F(CardMotionTest, ASlotMoveTakesItsDurationAndEndsFaceUp)
{
    Card* card = HandCard(7, { 0, 0, 0 });
    // Starts face down, so the check for a face-up card after the move has something to prove.
    card->SetFlipped(true);
    const double start = engine::Time::GameTime();
    card->MoveTowardsRotating(3, { 2, -6, 0 }, { 0, 0, 5 }, 0.2f);
    EXPECT_TRUE(card->IsMoving);
    RunTo(start + 0.1);
    EXPECT_TRUE(card->IsMoving);
    // One frame beyond the duration, because completion is noticed in a frame and not between two.
    RunTo(start + 0.2 + 1.0 / 60);
    EXPECT_FALSE(card->IsMoving);
    EXPECT_FALSE(card->IsFlipped());
    EXPECT_TRUE(Console().ContainsText("Flip from OnMoveComplete"));
    EXPECT_NEAR(card->GetTransform()->Position().x, 2, 1e-4f);
    EXPECT_NEAR(card->GetTransform()->EulerAngles().z, 5, 0.01f);
}

TEST_F(CardMotionTest, AMoveToWhereTheCardStandsDoesNothingAndThePlaceholderJumps)
{
    Card* card = HandCard(7, { 2, -6, 0 });
    // Set by hand as a marker: a completed move would clear it, so finding it still set shows that
    // nothing ran.
    card->IsMoving = true;
    // The target is 0.0005 units away, near enough to count as already reached.
    card->MoveTowardsRotating(0, { 2, -6.0005f, 0 }, {}, 0.2f);
    Step(20);
    EXPECT_TRUE(card->IsMoving);   // not even the completion ran

    card->IsShadow = true;
    card->MoveTowardsRotating(0, { -3, -6, 0 }, {}, 0.2f);
    // No Step lies between the call and this check: a shadow card is placed at once and isn't left
    // moving.
    EXPECT_EQ(card->GetTransform()->Position(), (Vector3 { -3, -6, 0 }));
    EXPECT_FALSE(card->IsMoving);
}

TEST_F(CardMotionTest, LiftingAndLoweringScaleWithTheirOwnTags)
{
    Card* card = HandCard(7, { 0, 0, 0 });
    card->Grow();
    // The second call only logs a message; the scale still ends at GrownScale and isn't enlarged
    // twice.
    card->Grow();
    EXPECT_TRUE(Console().ContainsText("Grow called with already grown up."));
    // Sixteen frames are about 0.27 s, enough for the scaling to finish.
    Step(16);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, Card::GrownScale.x, 1e-4f);
    card->Shrink();
    Step(16);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, Card::ShrunkScale.x, 1e-4f);
    EXPECT_FALSE(card->IsGrownUp());
}

TEST_F(CardMotionTest, TheOwnThrowLandsAfterHalfASecondTiltedLikeThePile)
{
    Card* card = HandCard(7, { 0, -6, 0 });
    std::vector<std::string> events;
    auto started = Card::OnThrowStarted.Subscribe([&](Card*) { events.push_back("started"); });
    auto landed = Card::OnThrowCompleted.Subscribe([&](Card*, bool enemy) { events.push_back(enemy ? "enemy" : "own"); });
    game->SetState(GameState::Throwing);
    const double start = engine::Time::GameTime();
    auto flight = card->Throw(pile->Position(), pile->LocalScale(), false, false);
    // The start is raised inside the call, before any frame has passed.
    EXPECT_EQ(events, (std::vector<std::string> { "started" }));
    EXPECT_TRUE(card->IsMoving);
    RunTo(start + 0.45);
    EXPECT_FALSE(flight.IsCompleted());
    RunTo(start + 0.5 + 2.0 / 60);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_EQ(events, (std::vector<std::string> { "started", "own" }));
    EXPECT_FALSE(card->IsMoving);
    // The landing scale is the card's 0.8 times the pile's 0.9, which is 0.72.
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 0.8f * 0.9f, 1e-4f);
    EXPECT_NEAR(card->GetTransform()->Position().x, 3, 1e-4f);
    float tilt = card->GetTransform()->EulerAngles().z;
    // Angles are read from 0 to 360, so a tilt of -5 degrees appears as 355. Both ends of the
    // range must be accepted.
    EXPECT_TRUE(tilt <= 5.01f || tilt >= 354.99f) << tilt;
}

TEST_F(CardMotionTest, ACardDestroyedInFlightEndsItsThrowWithoutLanding)
{
    Card* card = HandCard(7, { 0, -6, 0 });
    int landings = 0;
    auto landed = Card::OnThrowCompleted.Subscribe([&](Card*, bool) { ++landings; });
    auto flight = card->Throw(pile->Position(), pile->LocalScale(), false, false);
    Step(5);
    // Removed after 5 frames of a flight of about 30. The 40 frames that follow reach well past
    // the time it would have landed.
    card->Remove();
    Step(40);
    // The flight must still complete, or code waiting for it would hang; the landing event must
    // not be raised for a card that is gone.
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_EQ(landings, 0);
}

TEST_F(CardMotionTest, AnOpponentsThrowStartsHiddenThenHalfSizeUpsideDown)
{
    Card* card = HandCard(7, { 0, 8, 0 });
    game->SetState(GameState::EnemyThrowing);
    auto flight = card->Throw(pile->Position(), pile->LocalScale(), true, false);
    // Invisible until the first frame, which then gives the card half size.
    EXPECT_EQ(card->GetTransform()->LocalScale(), (Vector3 { 0, 0, 0 }));
    Step();
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 0.5f, 0.05f);
    float turn = card->GetTransform()->EulerAngles().z;
    EXPECT_NEAR(std::fabs(turn - 180), 0, 30) << turn;   // one frame into its turn from upside down
    // Jumps past the half second of flight in one go, as only the landing matters from here.
    engine::ManualClock().Advance(0.55);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_EQ(game->State(), GameState::MyTurn);   // the model hears the opponent's throw has landed
}

// Records the four events of a finishing throw with their times, so that tests can check both
// order and spacing.
class FinishingThrowTest : public CardMotionTest {
protected:
    void SetUp() override
    {
        CardMotionTest::SetUp();
        response = std::make_shared<EndingResponse>();
        // The throw is cancelled through this source, which the response carries; one test does so
        // in mid-flight.
        response->AnimationCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
        subscriptions += Card::OnFinishingThrowStarted.Subscribe([this](Card*, const Card::EndingRef&) { Mark("started"); });
        subscriptions += Card::OnFinishingThrowInMiddle.Subscribe([this](Card*, const Card::EndingRef&) { Mark("middle"); });
        subscriptions += Card::OnThrowCompleted.Subscribe([this](Card*, bool) { Mark("landed"); });
        subscriptions += Card::OnFinishingThrowCompleted.Subscribe([this](Card*, const Card::EndingRef&) { Mark("completed"); });
    }

    // Times count from `start`, so a test that reads them must set it right before the throw.
    void Mark(const std::string& what) { marks.push_back({ what, engine::Time::GameTime() - start }); }

    struct Marked {
        std::string what;
        double at;
    };
    std::shared_ptr<EndingResponse> response;
    engine::SubscriptionSet subscriptions;
    std::vector<Marked> marks;
    double start { 0 };
};

TEST_F(FinishingThrowTest, ReachesTheCentreAfterThreeQuartersOfASecondAndLandsASecondLater)
{
    Card* card = HandCard(7, { 0, -6, 0 });
    start = engine::Time::GameTime();
    card->FinishingThrow(pile->Position(), pile->LocalScale(), response, false);
    EXPECT_EQ(card->GetTransform()->LocalScale(), (Vector3 { 0, 0, 0 }));
    EXPECT_TRUE(card->Owner()->Find("Electricity")->ActiveSelf());
    RunTo(start + 0.4);
    // The local angles aren't wrapped at 360 here, which makes a turn beyond a full circle
    // visible.
    EXPECT_GT(card->GetTransform()->LocalEulerAngles().z, 360);   // turning beyond a full turn
    // The expected end is 0.75 + 0.5 + 0.5 = 1.75 s, so 2.2 s leaves room for the frames lost
    // between stages.
    RunTo(start + 2.2);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].what, "started");
    EXPECT_EQ(marks[1].what, "middle");
    EXPECT_NEAR(marks[1].at, 0.75, 2.0 / 60);
    EXPECT_EQ(marks[2].what, "landed");
    EXPECT_EQ(marks[3].what, "completed");
    EXPECT_NEAR(marks[3].at - marks[1].at, 1.0, 3.0 / 60);   // half a second's pause, half a second's flight
    EXPECT_NEAR(card->GetTransform()->Position().x, 3, 1e-3f);
    EXPECT_FALSE(card->Owner()->Find("Electricity")->ActiveSelf());
}

TEST_F(FinishingThrowTest, ACancelledEndingSkipsToTheLandingWithAWarningPerStep)
{
    Card* card = HandCard(7, { 0, -6, 0 });
    start = engine::Time::GameTime();
    card->FinishingThrow(pile->Position(), pile->LocalScale(), response, false);
    RunTo(start + 0.3);
    response->AnimationCancellationTokenSource->Cancel();
    Step(2);
    ASSERT_EQ(marks.size(), 4u);
    // Cancelled at 0.3 s, and two frames later everything is done, far ahead of the usual 1.75 s.
    // All four events still arrive.
    EXPECT_LT(marks[3].at, 0.4);
    EXPECT_TRUE(Console().ContainsText("OperationCanceledException at FinishingThrow step1"));
    EXPECT_TRUE(Console().ContainsText("OperationCanceledException at FinishingThrow stepShine"));
    EXPECT_TRUE(Console().ContainsText("OperationCanceledException at FinishingThrow step2"));
}

TEST_F(FinishingThrowTest, OnlyAGinShakesTheView)
{
    auto* rig = engine::Transform::CreateObject("Default view");
    rig->Owner()->AddComponent<engine::VirtualCamera>();
    // The throw without a gin goes first, so that no shake left from the other can move the view
    // in its check.
    for (bool gin : { false, true }) {
        response->IsGin = gin;
        Card* card = HandCard(7, { 0, -6, 0 });
        card->FinishingThrow(pile->Position(), pile->LocalScale(), response, false);
        // Goes past the landing at about 1.75 s, yet early enough to catch the shake still
        // running.
        engine::ManualClock().Advance(2.05);
        Step();
        bool shaking = rig->LocalPosition() != Vector3 {};
        EXPECT_EQ(shaking, gin);
    }
}

TEST_F(CardMotionTest, TheShinePulsesTheCardAndSweepsItsFace)
{
    Card* card = HandCard(7, { 0, 0, 0 });
    card->Shine();
    Step(15);
    // After 0.25 s the card has swollen from its resting scale of 0.8, to which it returns by the
    // end.
    EXPECT_GT(card->GetTransform()->LocalScale().x, 0.9f);
    auto& face = card->Owner()->Find("Face")->GetComponent<engine::SpriteRenderer>()->GetMaterial();
    EXPECT_GT(face.GetFloat(ShiningCard::ShineLocation), 0.1f);
    engine::ManualClock().Advance(1.1);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 0.8f, 1e-3f);
    EXPECT_NEAR(face.GetFloat(ShiningCard::ShineLocation), 1, 1e-4f);
}

TEST_F(CardMotionTest, TheDealFlightTurnsHalfRoundAndLandsFaceUp)
{
    Card* card = HandCard(7, { 0, 3, 0 });
    card->SetFlipped(true);
    card->StartFlipped = true;
    const double start = engine::Time::GameTime();
    auto flight = card->MoveTowardsDealing({ 1, -6, 0 }, { 0, 0, -3 });
    EXPECT_TRUE(card->IsMoving);
    // The deal flight takes 0.25 s, and one more frame lets it complete.
    RunTo(start + 0.25 + 1.0 / 60);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_FALSE(card->IsMoving);
    EXPECT_FALSE(card->IsFlipped());
    EXPECT_FALSE(card->StartFlipped);
    EXPECT_NEAR(card->GetTransform()->Position().y, -6, 1e-4f);
}

TEST_F(CardMotionTest, EndingMovesJumpIntoTheGroupAndRemovalFades)
{
    Card* card = HandCard(7, { 0, 0, 0 });
    auto move = card->MoveToEndingGroup({ 1, 1, 0 }, 0.6f, true);
    EXPECT_TRUE(card->IsEndingCard());
    Step(10);
    // The target height is 1, so a greater y in mid-flight proves that the card jumps and doesn't
    // slide.
    EXPECT_GT(card->GetTransform()->LocalPosition().y, 1);   // in the air
    Step(12);
    EXPECT_TRUE(move.IsCompleted());
    EXPECT_FALSE(card->IsMoving);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 0.6f, 1e-4f);

    // The handle turns empty once the card is destroyed; the raw pointer must not be used after
    // the fade.
    engine::Handle<Card> handle(card);
    auto fade = card->RemoveWithFade();
    Step(15);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_FALSE(handle);
}

}
}
