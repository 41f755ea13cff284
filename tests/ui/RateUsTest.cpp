/*
 * Opens the rating view through the navigator and operates it by tapping stars and the send button
 * by name. The fixture keeps both the view and a local review service, so a test can compare the
 * stars' state, their fade and the number of review requests. Selection changes at the tap, while
 * the fade needs stepped frames.
 */
#include "WidgetFixture.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/RatingManager.h"
#include "platform/StoreReview.h"
#include "ui/RateUsView.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class RateUsTest : public qb::test::WidgetTest {
protected:
    void AddScreens() override { view = AddScreen([](engine::GameObject* canvas) { return qb::BuildRateUsView(canvas); }); }
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Installed before the view is shown, and kept by the fixture so that its request count
        // can be read.
        platform::StoreReview::Install(review);
        Navigator().Show(qb::ViewKey::RateUs);
        Step();
    }

    // A star counts as filled when it is selected and its full image is active; its alpha may
    // still be 0.
    std::vector<bool> Filled() const
    {
        std::vector<bool> filled;
        for (auto* star : view->starItems)
            filled.push_back(star->IsSelected() && star->fullStar->Owner()->ActiveSelf());
        return filled;
    }

    qb::RateUsView* view { nullptr };
    std::shared_ptr<platform::LocalStoreReview> review { std::make_shared<platform::LocalStoreReview>() };
};

TEST_F(RateUsTest, StarFiveFillsOneByOneThenStarTwoEmptiesTheRestAtOnce)
{
    ASSERT_TRUE(qb::test::Tap("Star 5"));
    EXPECT_THAT(Filled(), ElementsAre(true, true, true, true, true));
    Step(9); // 0.15 s
    std::vector<float> alphas;
    for (auto* star : view->starItems)
        alphas.push_back(star->fullStar->Alpha());
    EXPECT_GT(alphas[0], alphas[1]);
    EXPECT_GT(alphas[2], alphas[3]);
    EXPECT_EQ(alphas[4], 0);
    // Tapped while the fill is still running: the last three stars must drop out without waiting
    // for it.
    ASSERT_TRUE(qb::test::Tap("Star 2"));
    EXPECT_THAT(Filled(), ElementsAre(true, true, false, false, false));
    Step(30);
    EXPECT_FLOAT_EQ(view->starItems[1]->fullStar->Alpha(), 1);
    EXPECT_EQ(view->ChosenRating(), 2);
}

TEST_F(RateUsTest, ThreeStarsCloseWithoutAReviewFiveAskForOne)
{
    ASSERT_TRUE(qb::test::Tap("Star 3"));
    ASSERT_TRUE(qb::test::Tap("Send"));
    Step(60);
    EXPECT_FALSE(Navigator().IsOpen(qb::ViewKey::RateUs));
    // Also proves the log has no such text yet, so the warning expected below can only come from
    // the second sending.
    EXPECT_FALSE(Console().ContainsText("Conditions not met!"));

    Navigator().Show(qb::ViewKey::RateUs);
    Step(30);
    ASSERT_TRUE(qb::test::Tap("Star 5"));
    ASSERT_TRUE(qb::test::Tap("Send"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Conditions not met!"));
    EXPECT_EQ(review->Requests(), 0);
}

}
