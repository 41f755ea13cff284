/*
 * Checks the two labels that show the player's deadwood against the limit of 10, one in the world
 * and one on the canvas. Both react to the same report, which a test raises after setting the game
 * state, because the state decides how the sum is read. The deal and game events, raised directly,
 * bring the labels in and send them away. The movements run in frames of 1/60 second, so the step
 * counts say how far a slide or pulse has come.
 */
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "table/cards/Deadwood.h"
#include "table/cards/DeadwoodBottom.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// The first three colours go to the world label, the last two to the canvas label. All differ, so
// a check can tell which was chosen.
constexpr engine::Color Default { 1, 1, 1, 1 };
constexpr engine::Color Knock { 1, 0.5f, 0, 1 };
constexpr engine::Color Gin { 0, 1, 0, 1 };
constexpr engine::Color Green { 0, 0.8f, 0, 1 };
constexpr engine::Color Yellow { 1, 1, 0, 1 };

class DeadwoodCounters : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        game = GameManager::Instance();
        auto* world = engine::Transform::CreateObject("Deadwood");
        auto* label = world->Owner()->AddComponent<engine::WorldText>();
        counter = world->Owner()->AddComponent<Deadwood>();
        counter->SetLabel(label);
        counter->SetColours({ Default, Knock, Gin });
        // Hidden place first, then the shown one; the test of the slide expects y -2.3 at its end.
        counter->SetPositions({ 0, -8, 0 }, { 0, -2.3f, 0 });

        auto* canvas = engine::RectTransform::CreateObject("Canvas");
        canvas->Owner()->AddComponent<engine::Canvas>();
        auto* rect = engine::RectTransform::CreateObject("DeadwoodBottom", canvas);
        rect->Place({ 0.5f, 0 }, { 0, -80 }, { 240, 60 });
        bottomText = rect->Owner()->AddComponent<engine::Text>();
        bottom = rect->Owner()->AddComponent<DeadwoodBottom>();
        bottom->SetText(bottomText);
        bottom->SetColours(Green, Yellow);
        // The label rests at -80, below the bottom edge, and slides up to 40 when shown.
        bottom->SetPositions(-80, 40);
        Step();
    }

    // The state must be set before the event is raised: in MyThrow the highest card is taken off
    // the sum. Inside the fixture this name hides the struct Report, which is why the
    // parameterised test takes its parameter as auto.
    void Report(GameState state, int sum, int highest)
    {
        game->SetState(state);
        SortingHelper::DeadwoodUpdated.Raise(sum, highest);
    }

    GameManager* game { nullptr };
    Deadwood* counter { nullptr };
    DeadwoodBottom* bottom { nullptr };
    engine::Text* bottomText { nullptr };
};

// One report and what each label must show for it.
struct Report {
    GameState state;
    int sum;
    int highest;
    const char* worldText;
    engine::Color worldColour;
    const char* bottomText;
    engine::Color bottomColour;
};

class DeadwoodReports : public DeadwoodCounters, public testing::WithParamInterface<Report> {};

TEST_P(DeadwoodReports, BothLabelsShowTheValueAgainstTheLimit)
{
    const auto& report = GetParam();
    Report(report.state, report.sum, report.highest);
    EXPECT_EQ(counter->Label()->GetText(), report.worldText);
    EXPECT_EQ(counter->Label()->GetColor(), report.worldColour);
    EXPECT_EQ(bottomText->GetText(), report.bottomText);
    EXPECT_EQ(bottomText->GetColor(), report.bottomColour);
}

// In MyThrow the highest card counts as thrown: 17 - 10 shows 7, and 32 - 10 shows 22. In the
// other states the sum stands. Zero gives the world label Gin, 7 and 10 give Knock, and more gives
// Default. The canvas label stays yellow for 10 in MyTurn, although that is within the limit.
INSTANTIATE_TEST_SUITE_P(Values, DeadwoodReports,
    testing::Values(Report { GameState::MyThrow, 17, 10, "7/10", Knock, "7 / 10", Green },
        Report { GameState::MyTurn, 10, 4, "10/10", Knock, "10 / 10", Yellow },
        Report { GameState::MyThrow, 10, 10, "0/10", Gin, "0 / 10", Green },
        Report { GameState::EnemyTurn, 25, 9, "25/10", Default, "25 / 10", Yellow },
        Report { GameState::MyThrow, 32, 10, "22/10", Default, "22 / 10", Yellow }));

TEST_F(DeadwoodCounters, ARepeatedValueRecoloursTheWorldLabelButChangesNoText)
{
    Report(GameState::MyTurn, 25, 9);
    // Half a second lets the pulse of the first number die away, so the scale check below can't
    // pick up its remains.
    Step(30);
    // Foreign text serves as a marker: if the label wrote its number again, "touched" would be
    // gone.
    bottomText->SetText("touched");
    // The same shown value from another sum: 35 - 10 in MyThrow is still 25.
    Report(GameState::MyThrow, 35, 10);
    EXPECT_EQ(counter->Label()->GetText(), "25/10");
    EXPECT_EQ(bottomText->GetText(), "touched") << "the canvas label does nothing at all";
    EXPECT_EQ(engine::RectTransform::Of(bottomText->Owner())->LocalScale(), engine::Vector3::One()) << "no pulse";
}

// The canvas label compares the value it would show, not the raw sum, with the value it
// shows: after 5 for (15, 10) in MyThrow, the report (5, 3) shows 2, not a stale 5.
TEST_F(DeadwoodCounters, TheCanvasLabelNeverKeepsAStaleNumber)
{
    Report(GameState::MyThrow, 15, 10);
    EXPECT_EQ(bottomText->GetText(), "5 / 10");
    Report(GameState::MyThrow, 5, 3);
    EXPECT_EQ(bottomText->GetText(), "2 / 10");
    EXPECT_EQ(counter->Label()->GetText(), "2/10");
}

TEST_F(DeadwoodCounters, ANewNumberPulsesTheCanvasLabelOutAndBack)
{
    auto* rect = engine::RectTransform::Of(bottomText->Owner());
    Report(GameState::MyTurn, 12, 8);
    Step(12);   // 0.2 s: the peak of the pulse
    EXPECT_NEAR(rect->LocalScale().x, 1.1f, 0.01f);
    // 26 frames, about 0.43 s, have passed by now, and the pulse is over.
    Step(14);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
}

TEST_F(DeadwoodCounters, TheLabelsSlideInAfterTheDealAndLeaveWhenTheHandEnds)
{
    auto* rect = engine::RectTransform::Of(bottom->Owner());
    EXPECT_FALSE(counter->Owner()->ActiveSelf()) << "hidden from the start";
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -80);

    game->SetState(GameState::DealingFinished);
    Hand::OnDealingCompleted.Raise();
    EXPECT_TRUE(counter->Owner()->ActiveSelf());
    // Forty frames, about 0.67 s, cover both slides.
    Step(40);
    EXPECT_NEAR(engine::Transform::Of(counter->Owner())->Position().y, -2.3f, 1e-3);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 40);
    EXPECT_TRUE(bottom->IsVisible());

    game->SetState(GameState::WinnerScreen);
    GameManager::OnGameFinished.Raise(std::make_shared<EndingResponse>());
    EXPECT_FALSE(counter->Owner()->ActiveSelf());
    // Visibility ends with the event, while the slide down still needs the frames that follow.
    EXPECT_FALSE(bottom->IsVisible());
    Step(20);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -80);

    // Both events come with no frame between them, so the start of the new deal must override the
    // showing just begun.
    Hand::OnDealingCompleted.Raise();
    Hand::OnDealingStarted.Raise();
    EXPECT_FALSE(counter->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -80) << "a new deal hides the canvas label at once";
}

TEST_F(DeadwoodCounters, TheCanvasLabelDropsAtOnceWhenTheTableLeavesPlay)
{
    Hand::OnDealingCompleted.Raise();
    // Gives the label time to rise, so that there is a height to drop from.
    Step(20);
    ASSERT_TRUE(bottom->IsVisible());
    game->ChangeState(GameState::BetweenRounds);
    EXPECT_FALSE(bottom->IsVisible());
    // No Step since the state change: the label is put back directly, where the end of a game lets
    // it slide down.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bottom->Owner())->AnchoredPosition().y, -80);
}

}
}
