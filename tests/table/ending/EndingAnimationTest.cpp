/*
 * Plays the reveal at the end of a hand from a server message and checks its rows, counts, labels
 * and the points given to the seats. A test deals the player's cards, passes a message to Result,
 * calls WordDone to start the reveal and then advances the clock to the moment it wants to
 * inspect. The rows are gone once the reveal ends, so the fixture copies their card ids as it
 * ends. Further tests cancel the reveal at several moments, and a few check the layout and sorting
 * helpers.
 */
#include "table/cards/CardsFixture.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/WorldScene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/EndingAnimation.h"
#include "table/ending/EndingGroup.h"
#include "table/ending/EndingScene.h"
#include "table/model/TutorialManager.h"
#include "table/screen/TableSeat.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qb::test {
namespace {

using json = nlohmann::json;

// A seat that keeps the points it was given.
class RecordingSeat final : public TableSeat {
public:
    // Keeps each call as an entry of its own, so a test can tell points given once from points
    // given twice.
    void AddPoints(int32_t value) override { points.push_back(value); }
    engine::Vector3 PointOffset() const override { return { 0, 60, 0 }; }
    std::vector<int> points;

    void Reset() override {}
    void SetPlayer(const Player&) override {}
    int32_t PlayerId() const override { return 0; }
    void UpdateScore(int32_t) override {}
    void UpdateTargetScore(int32_t) override {}
    void Inactive(bool) override {}
    void Active() override {}

protected:
    // The scene hooks are emptied, so the seat does nothing on its own and needs none of the
    // widgets of a real one.
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

// Owns a canvas with two recording seats, a hand in the world and the reveal built on them. The
// helpers are meant to be called in the order DealHand, Result, WordDone, Advance.
class EndingAnimationTest : public CardsTest {
protected:
    static constexpr int32_t MeId = 1001;

    void SetUp() override
    {
        CardsTest::SetUp();
        UserManager::Instance()->ProfileId = MeId;
        // Seat 0 is the player, so "pos": 0 in a message means the player finished and "pos": 1
        // the opponent.
        game->StageSession([](TableSession& session) { session.MyPosition = 0; });
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* player = engine::RectTransform::CreateObject("Player Seat", canvas);
        player->Place({ 0, 0 }, { 160, 160 }, { 200, 200 });
        auto* opponent = engine::RectTransform::CreateObject("Opponent Seat", canvas);
        opponent->Place({ 0.5f, 1 }, { 0, -160 }, { 200, 200 });
        seatPlayer = player->Owner()->AddComponent<RecordingSeat>();
        seatOpponent = opponent->Owner()->AddComponent<RecordingSeat>();
        handObject = engine::Transform::CreateObject("Hand");
        handObject->SetPosition({ 0, -7.2f, 0 });
        reveal = BuildEndingAnimation(nullptr, { handObject, player, opponent, seatPlayer, seatOpponent, canvas });
        // A count and not a flag, so that a reveal which ends twice is noticed.
        subscriptions += EndingAnimation::OnAnimationEnded.Subscribe([this] { ++ended; });
        // The rows are cleared when the reveal ends; what they held is read just before.
        subscriptions += EndingAnimation::OnAnimationEnded.Subscribe([this] {
            // The address of the list tells which side is being copied. Rows are appended on every
            // ending, so after a second reveal in one test its rows follow those of the first.
            for (auto* rows : { &reveal->PlayerGroups(), &reveal->OpponentGroups() })
                for (auto* row : *rows) {
                    std::vector<int> ids;
                    for (auto* card : row->Cards())
                        ids.push_back(card->Id());
                    (rows == &reveal->PlayerGroups() ? playerRows : opponentRows).push_back(ids);
                }
        });
        Step(2);
    }

    // The player's ten or eleven cards in the hand, face up.
    void DealHand(const std::vector<int>& ids)
    {
        float x = -6;
        // Cards are 1.2 apart from x = -6 at the hand's own height; eleven of them end at x = 6,
        // centred on the hand.
        for (int id : ids) {
            auto* card = CardTemplate::Instantiate(handObject->Owner(), { x, -7.2f, 0 });
            card->SetData(CardData(id));
            x += 1.2f;
        }
        Step();
    }

    // Takes the path of a real message: parsed from JSON, then handed to the table model. The
    // object returned is the one the model was given, so a test can cancel the reveal through its
    // token source.
    std::shared_ptr<EndingResponse> Result(const json& message)
    {
        auto result = std::make_shared<EndingResponse>(EndingResponse::FromGameFinishedJson(message).response);
        game->Finish(result);
        return result;
    }

    // The KNOCK or GIN word has gone: the reveal starts.
    void WordDone()
    {
        FinishingThrowAnimation::OnTextAnimationCompleted.Raise();
        Step();
    }

    void Advance(double seconds) { engine::ManualClock().Advance(seconds); }
    std::string PlayerLabel() const { return reveal->playerDeadwoodSumLabel->ShownText(); }
    std::string OpponentLabel() const { return reveal->opponentDeadwoodSumLabel->ShownText(); }

    // The size floor catches a picture with next to nothing on it. A failed ASSERT ends only this
    // helper, not the test.
    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::WorldScene::BuildFrame());
        const auto folder = std::filesystem::temp_directory_path() / "quillbrook-ending";
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    // Hearts 0-12, spades 13-25, diamonds 26-38, clubs 39-51.
    static json Knock()
    {
        // The player holds A-3 of hearts, A-4 of spades, 5-7 of clubs and the ace of diamonds,
        // which counts 1. The opponent has three nines, and the loose 7, 9, K, 10, J, Q and J
        // count 7 + 9 + 5 * 10 = 66. That gives 66 - 1 = 65 points. The keys "groups" and
        // "deadwood" belong to the finisher, the "opponent_" ones to the other side.
        return json::parse(R"({"_c": "g_8", "result": 0, "pos": 0,
            "groups": [{"id": 0, "cards": [0, 1, 2]}, {"id": 1, "cards": [13, 14, 15, 16]}, {"id": 2, "cards": [43, 44, 45]}],
            "deadwood": [26], "opponent_groups": [{"id": 0, "cards": [8, 21, 47]}],
            "opponent_deadwood": [32, 34, 38, 9, 10, 11, 23], "thrown": 50, "points_won": 65,
            "is_gin": false, "is_undercut": false, "is_completed": false})");
    }

    EndingAnimation* reveal { nullptr };
    RecordingSeat* seatPlayer { nullptr };
    RecordingSeat* seatOpponent { nullptr };
    engine::Transform* handObject { nullptr };
    int ended { 0 };
    // Card ids per row, one list for each row. Tests read these after the end, when the reveal's
    // own lists are already empty.
    std::vector<std::vector<int>> playerRows;
    std::vector<std::vector<int>> opponentRows;
    // The handlers capture the fixture and write to the fields above. Declared last, the set is
    // the first of these members to be destroyed.
    engine::SubscriptionSet subscriptions;
};

TEST_F(EndingAnimationTest, AKnockLaysBothSidesOutCountsAndGivesTheServersPointsToTheFinisher)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 26 });
    Result(Knock());
    WordDone();
    EXPECT_TRUE(reveal->InAnimation());
    // The moments add up from the word's end: the avatar at 0.55 s, the player's rows by 2.4 s,
    // the opponent's by 4.0 s, both counts by 5.4 s and the end by 8.4 s. A change to a step's
    // length shifts every check after it.
    Advance(0.55);
    EXPECT_NEAR(reveal->avatarPlayer->Position().x,
        engine::Camera::Main()->WorldToScreenPoint(reveal->playerAvatarWinnerWorldPosition->Position()).x, 1);
    Advance(1.85);
    // Three melds and the deadwood row, which is always the last one here.
    ASSERT_EQ(reveal->PlayerGroups().size(), 4u);
    EXPECT_EQ(reveal->PlayerGroups().back()->Owner()->Name(), "Player Deadwood");
    EXPECT_EQ(reveal->PlayerGroups()[1]->Owner()->Name(), "Player Group 1");
    EXPECT_EQ(reveal->PlayerGroups()[0]->Cards()[0]->Owner()->Parent(), reveal->PlayerGroups()[0]->Owner());
    Advance(1.6);
    ASSERT_EQ(reveal->OpponentGroups().size(), 2u);
    EXPECT_EQ(reveal->OpponentGroups().back()->Cards().size(), 7u);
    EXPECT_TRUE(reveal->deadwoodText->ActiveSelf());
    Advance(1.4);
    EXPECT_EQ(OpponentLabel(), "66");
    EXPECT_EQ(PlayerLabel(), "1");
    EXPECT_EQ(reveal->OpponentsDeadwoodSum(), 66);
    EXPECT_EQ(ended, 0);
    Advance(3);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(seatPlayer->points, testing::ElementsAre(65));
    EXPECT_TRUE(seatOpponent->points.empty());
    EXPECT_FALSE(reveal->InAnimation());
    Step();
    EXPECT_TRUE(reveal->endingAreaBottom->Owner()->ChildCount() <= 1u) << "only the right-edge anchor stays";
    // The count of 66 - 1 agrees with the 65 in the message, so there is nothing to warn about.
    EXPECT_FALSE(Console().Contains(engine::LogLevel::Warning, "the seat takes the server's"));
}

TEST_F(EndingAnimationTest, AGinWithoutDeadwoodCountsOnByTwentyFive)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 46 });
    auto message = Knock();
    message["groups"][2]["cards"] = json::array({ 43, 44, 45, 46 });
    message["deadwood"] = json::array();
    // 7 + 9 + 10 = 26. The other loose cards move into the opponent's group, which keeps the hand
    // at ten cards.
    message["opponent_deadwood"] = json::array({ 32, 34, 38 });
    message["opponent_groups"][0]["cards"] = json::array({ 8, 21, 47, 9, 10, 11, 23 });
    message["is_gin"] = true;
    message["points_won"] = 51;
    Result(message);
    WordDone();
    Advance(3.6);
    EXPECT_EQ(reveal->PlayerGroups().size(), 3u) << "no deadwood row";
    EXPECT_FALSE(reveal->playerDeadwoodOutline->Owner()->ActiveSelf());
    Advance(3.0);
    // The player has no deadwood of their own, so their label shows the opponent's 26 first and
    // then 26 + 25 = 51, the same as points_won.
    EXPECT_EQ(PlayerLabel(), "26");
    EXPECT_TRUE(reveal->gin25Text->ActiveSelf());
    Advance(1.0);
    EXPECT_EQ(PlayerLabel(), "51");
    Advance(3);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(seatPlayer->points, testing::ElementsAre(51));
}

TEST_F(EndingAnimationTest, AnUndercutFliesToTheOtherSeatWithTwentyFive)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45 });
    auto message = Knock();
    message["pos"] = 1;
    message["is_undercut"] = true;
    message["opponent_deadwood"] = json::array({ 27, 28 });
    message["deadwood"] = json::array({ 26 });
    message["points_won"] = 27;
    // Seat 1 knocked with 5 (2 + 3) and the player holds 1: the player undercuts.
    message["groups"] = json::array({ json { { "id", 0 }, { "cards", { 8, 21, 47 } } } });
    message["deadwood"] = json::array({ 27, 28 });
    // The opponent finished, so "groups" is now the opponent's side, and the player's melds go
    // under "opponent_groups".
    message["opponent_groups"] = Knock()["groups"];
    message["opponent_deadwood"] = json::array({ 26 });
    // The knocker's 5 less the player's 1 is 4, and the 25 for the undercut makes 29. The points
    // go to seat 0 although "pos" is 1.
    message["points_won"] = 29;
    Result(message);
    WordDone();
    Advance(12);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(seatPlayer->points, testing::ElementsAre(29)) << "the undercut wins the round for the player";
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Log, "Deadwood reduced."));
}

TEST_F(EndingAnimationTest, LayOffsJoinTheFinishersMeldsAndLeaveTheCount)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 26 });
    auto message = Knock();
    // 3 of spades... 4 and 5 of spades extend the spade run on the right, the 4 of clubs
    // the club run (5-7) on the left.
    message["groups"][1]["cards"] = json::array({ 13, 14, 15 });
    // 4 + 5 + 4 + 9 = 22 before the lay-offs. The two spades and the four of clubs take 13 away
    // and leave 9; less the player's ace, that is the 8 points below.
    message["opponent_deadwood"] = json::array({ 16, 17, 42, 34 });
    // An index past the meld's end adds on the right, a negative one on the left. The 17 comes
    // before the 16 it has to follow, so the expected row also depends on the lay-offs being put
    // in order first.
    message["add_results"] = json::array({ { { "dw_card_id", 17 }, { "group_index", 1 }, { "in_group_index", 4 } },
        { { "dw_card_id", 42 }, { "group_index", 2 }, { "in_group_index", -1 } },
        { { "dw_card_id", 16 }, { "group_index", 1 }, { "in_group_index", 3 } } });
    message["points_won"] = 8;
    Result(message);
    WordDone();
    Advance(13);
    EXPECT_EQ(ended, 1);
    // Read from the copies taken at the end. The fourth row is the player's deadwood.
    ASSERT_EQ(playerRows.size(), 4u);
    EXPECT_THAT(playerRows[1], testing::ElementsAre(13, 14, 15, 16, 17));
    EXPECT_THAT(playerRows[2], testing::ElementsAre(42, 43, 44, 45));
    EXPECT_EQ(reveal->OpponentsDeadwoodSum(), 9) << "only the 9 of diamonds is left";
    EXPECT_THAT(seatPlayer->points, testing::ElementsAre(8));
}

TEST_F(EndingAnimationTest, TheOpponentsKnockTakesThePlayersLayOffs)
{
    DealHand({ 3, 4, 30, 31, 33 });
    auto message = Knock();
    message["pos"] = 1;
    message["groups"] = json::array({ json { { "id", 0 }, { "cards", { 5, 6, 7 } } } });
    message["deadwood"] = json::array({ 39 });
    message["opponent_groups"] = json::array();
    // 4 + 5 + 5 + 6 + 8 = 28. The five and four of hearts go left of the opponent's 6-8, at -1 and
    // -2, and leave 19.
    message["opponent_deadwood"] = json::array({ 3, 4, 30, 31, 33 });
    message["add_results"] = json::array({ { { "dw_card_id", 4 }, { "group_index", 0 }, { "in_group_index", -1 } },
        { { "dw_card_id", 3 }, { "group_index", 0 }, { "in_group_index", -2 } } });
    // The count on the table gives 19 - 1 = 18, so the 21 at the seat can only have come from the
    // message.
    message["points_won"] = 21;
    Result(message);
    WordDone();
    Advance(13);
    ASSERT_FALSE(opponentRows.empty());
    EXPECT_THAT(opponentRows[0], testing::ElementsAre(3, 4, 5, 6, 7));
    EXPECT_EQ(reveal->PlayersDeadwoodSum(), 19) << "28 less the 4 and 5 of hearts laid off";
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(seatOpponent->points, testing::ElementsAre(21));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "the seat takes the server's")) << "19 - 1 counted, 21 given";
}

TEST_F(EndingAnimationTest, AHandThatRunsOutOfStockHasNoReveal)
{
    game->NoCardsLeft();
    // Longer than a full knock reveal takes, so one that had started would have ended by now and
    // been counted.
    Advance(10);
    EXPECT_FALSE(reveal->InAnimation());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(seatPlayer->points.empty() && seatOpponent->points.empty());
}

// The reveal cut at each of its steps still cleans the table, ends once and gives the
// seat the server's points once.
class EndingCancelTest : public EndingAnimationTest, public testing::WithParamInterface<double> {};

// The parameter is the number of seconds into the reveal at which it is cancelled; a negative one
// cancels before the word has gone, so the reveal starts with a result already cancelled.
TEST_P(EndingCancelTest, ACancelledRevealStillEndsWithTheServersPoints)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 26 });
    auto result = Result(Knock());
    if (GetParam() < 0)
        result->AnimationCancellationTokenSource->Cancel();
    WordDone();
    if (GetParam() >= 0) {
        Advance(GetParam());
        result->AnimationCancellationTokenSource->Cancel();
    }
    // Gives the cut reveal time to finish. Points are checked as a list of exactly one entry, so
    // both a lost and a doubled payment fail.
    Advance(4);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(seatPlayer->points, testing::ElementsAre(65));
    EXPECT_FALSE(reveal->InAnimation());
    Step();
    EXPECT_EQ(reveal->endingAreaTop->Owner()->ChildCount(), 0u);
}

// Moments spread over the steps of a knock: before it starts, while the rows are laid out, around
// the counts and close to the end.
INSTANTIATE_TEST_SUITE_P(AtEachStep, EndingCancelTest, testing::Values(-1.0, 0.2, 1.0, 3.0, 4.1, 5.8, 6.5, 7.0));

// ---------------------------------------------------------------- layout and counting

TEST(EndingLayoutTest, MeldsSitOneGroupGapApartAndLayOffsAreShownNextToTheMeldFirst)
{
    // A card adds 0.72 to a row: the second meld has one card more than the first, and 7.647 -
    // 3.4635 = 4.1835 is 0.72 more than 3.4635. A row of three is 3.087 wide, so 0.3765 stays free
    // between neighbours.
    const auto positions = EndingAnimation::PrecomputePositions({ { 0, { 1, 2, 3 } }, { 1, { 4, 5, 6, 7 } }, { 2, { 8, 9, 10 } } });
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_FLOAT_EQ(positions[0].x, 0);
    EXPECT_NEAR(positions[1].x, 3.4635f, 1e-4);
    EXPECT_NEAR(positions[2].x, 7.647f, 1e-4);
    // Each entry is card, group, index. Group 0 comes before group 1, and within it the order is
    // -1, -2, 3, 4, so a card never goes down before the one it lies against.
    std::vector<DeadwoodAddResult> results { { 1, 1, 3 }, { 2, 0, -2 }, { 3, 0, 4 }, { 4, 0, -1 }, { 5, 0, 3 } };
    EndingAnimation::SortDeadwoodResults(results);
    std::vector<int> order;
    for (const auto& result : results)
        order.push_back(result.DeadwoodCardId);
    EXPECT_THAT(order, testing::ElementsAre(4, 2, 5, 3, 1));
}

TEST_F(EndingAnimationTest, ADeadwoodRowEndsOnTheRightEdgeAndItsBoxFramesIt)
{
    auto* row = engine::Transform::CreateObject("Row")->Owner()->AddComponent<EndingGroup>();
    engine::Transform::Of(row->Owner())->SetPosition({ 4.56f, 0, 0 });
    // The box is worked out from a number of cards, so the row may be empty. The row's position is
    // the centre of its first card: with three cards 0.72 apart the middle is 4.56 + 0.72 = 5.28,
    // and the width is 2 * 0.72 plus one framed card of 1.647.
    const auto box = row->ComputeBounds(3);
    EXPECT_NEAR(box.extents.x * 2, 3.087f, 1e-3);
    EXPECT_NEAR(box.centre.x, 5.28f, 1e-3);
    EXPECT_NEAR(box.extents.y * 2, 2.196f, 1e-3);
}

TEST_F(EndingAnimationTest, TheCountTakesAFifteenthOfASecondPerCardAndAJokerCountsFifteen)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 26 });
    auto message = Knock();
    message["opponent_groups"] = json::array({ json { { "id", 0 }, { "cards", { 8, 21, 47, 9, 10, 11, 23 } } } });
    message["opponent_deadwood"] = json::array({ 6, 8 + 26, 12 });
    Result(message);
    WordDone();
    Advance(4.5);
    EXPECT_TRUE(reveal->opponentDeadwoodSumLabel->Owner()->ActiveSelf());
    // At 4.7 s the count is still on its way, and at 5.0 s it has reached 26. Both checks are
    // needed: the first shows that the number runs up, the second that it arrives in time.
    Advance(0.2);
    EXPECT_NE(OpponentLabel(), "26");
    Advance(0.3);
    EXPECT_EQ(OpponentLabel(), "26") << "7, 9 and K in 0.45 s";
    Advance(6);
    EXPECT_EQ(CardData(CardData::Joker1).Sum(), 15);
}

TEST_F(EndingAnimationTest, PicturesOfAKnockAndAGin)
{
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 26 });
    Result(Knock());
    WordDone();
    Advance(4.2);
    Shoot("reveal-knock");
    // Runs the first reveal to its end, so that the second hand and result meet a cleared table.
    Advance(6);
    auto message = Knock();
    message["groups"][2]["cards"] = json::array({ 43, 44, 45, 46 });
    message["deadwood"] = json::array();
    message["is_gin"] = true;
    DealHand({ 0, 1, 2, 13, 14, 15, 16, 43, 44, 45, 46 });
    Result(message);
    WordDone();
    Advance(7.4);
    Shoot("reveal-gin");
}

}
}
