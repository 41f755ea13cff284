/*
 * Runs the rating manager through simulated launches that share one preference file, under a clock
 * the tests move by hand. The first check in a stored history starts the waiting time. Later
 * launches and a later clock decide whether the conditions are met, and a review can then be
 * requested once per run. Launch count and timestamps travel between runs through the file, while
 * the review recorder is replaced at each launch.
 */
#include "engine/PlayerPrefs.h"
#include "foundation/RatingManager.h"
#include "platform/StoreReview.h"
#include "support/EngineFixture.h"

#include <filesystem>

namespace {

using qb::RatingManager;
using namespace std::chrono_literals;

// Each run is a fresh engine over the same preference file, as launches of the application are.
class RatingManagerTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qb-rating-XXXXXX";
        directory = mkdtemp(pattern);
        Launch();
        // The function reads the member at each call, so a test moves time by adding to now,
        // without installing the clock again.
        RatingManager::UtcNow = [this] { return now; };
    }
    void TearDown() override
    {
        // The installed clock captures this fixture and would dangle after the test, so the real
        // clock goes back first.
        RatingManager::UtcNow = [] { return RatingManager::Clock::now(); };
        EngineTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    // Simulates one application start. The preference file must be open before Instance() creates
    // the manager, because creation loads the stored state and counts the launch. Pointers to the
    // previous run's manager should be fetched anew afterwards.
    RatingManager& Launch()
    {
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(directory / "prefs.json");
        review = std::make_shared<platform::LocalStoreReview>();
        platform::StoreReview::Install(review);
        return *RatingManager::Instance();
    }

    std::filesystem::path directory;
    RatingManager::Clock::time_point now { RatingManager::ParseRoundTrip("2024-05-01T12:00:00.0000000Z").value() };
    std::shared_ptr<platform::LocalStoreReview> review;
};

TEST_F(RatingManagerTest, AFreshInstallCountsItsLaunchAndTheFirstCheckStartsTheClock)
{
    auto& rating = *RatingManager::Instance();
    EXPECT_EQ(engine::PlayerPrefs::GetString(RatingManager::PreferenceKey),
        R"({"m_versionLastRated":"","m_appLaunchCount":1,"m_promptLastShown":"","m_promptCount":0,"m_isActive":true})");
    rating.CanShowRateMyApp();
    EXPECT_EQ(rating.State().m_promptLastShown, "2024-05-01T12:00:00.0000000Z");
    EXPECT_FALSE(rating.AreConditionsMet());
    EXPECT_FALSE(rating.AskForReview());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Conditions not met!"));
}

// The launches include the one made by SetUp, and later is measured from the first check, which
// happens during launch 1.
struct ConditionCase {
    int launches;
    std::chrono::minutes later;
    bool met;
};

class RatingConditionTest : public RatingManagerTest, public testing::WithParamInterface<ConditionCase> {};

TEST_P(RatingConditionTest, MetFromTheFourthLaunchAnd25WholeHours)
{
    RatingManager::Instance()->CanShowRateMyApp();
    for (int launch = 2; launch <= GetParam().launches; ++launch)
        Launch();
    now += GetParam().later;
    int raised = 0;
    // Subscribing after the last launch counts just this run's checks. Two checks follow, and the
    // event is raised once at most.
    auto subscription = RatingManager::OnConditionsAreMet.Subscribe([&] { ++raised; });
    auto& rating = *RatingManager::Instance();
    // The return value is not the verdict: it is false even where AreConditionsMet() then reports
    // true.
    EXPECT_FALSE(rating.CanShowRateMyApp());
    rating.CanShowRateMyApp();
    EXPECT_EQ(rating.AreConditionsMet(), GetParam().met);
    EXPECT_EQ(raised, GetParam().met ? 1 : 0);
}

// Three launches fail however long the wait. 24 h 59 min counts as 24 whole hours and fails too,
// while 25 h at launch 4 passes.
INSTANTIATE_TEST_SUITE_P(Runs, RatingConditionTest,
    testing::Values(ConditionCase { 3, 48h, false }, ConditionCase { 4, 24h + 59min, false }, ConditionCase { 4, 25h, true },
        ConditionCase { 9, 300h, true }));

TEST_F(RatingManagerTest, OneReviewPerRunAndTheRepeatConstraintCountsFromIt)
{
    RatingManager::Instance()->CanShowRateMyApp();
    for (int launch = 2; launch <= 4; ++launch)
        Launch();
    now += 25h;
    auto* rating = RatingManager::Instance();
    rating->CanShowRateMyApp();
    EXPECT_TRUE(rating->AskForReview());
    EXPECT_FALSE(rating->AskForReview());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Already asked for review!"));
    EXPECT_EQ(review->Requests(), 1);
    EXPECT_EQ(rating->State().m_promptCount, 1);

    // Launch 5 and 169 more hours would satisfy the limits of a first prompt, so the refusal comes
    // from the stricter rule after a review.
    now += 169h;
    rating = &Launch(); // launch 5: the repeat constraint wants more than 10
    rating->CanShowRateMyApp();
    EXPECT_FALSE(rating->AreConditionsMet());
}

TEST_F(RatingManagerTest, AnUnreadableStoredStateStartsAgain)
{
    engine::PlayerPrefs::SetString(RatingManager::PreferenceKey, "{broken");
    auto& rating = Launch();
    // SetUp already stored one launch, so a state carried over would give 2 here.
    EXPECT_EQ(rating.State().m_appLaunchCount, 1);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Stored rating state is unreadable"));
}

}
