/*
 * Runs AdsManager against a local network whose answers the tests script, and checks when adverts
 * are loaded, shown, refused and rewarded. Two clocks are in play: frames drive the network's
 * loading and closing, while the fixture's own time drives the pause between interstitials. Init
 * starts the network and the first interstitial load, so a test that scripts that load must do so
 * before calling Started. Events are written to a log as text, which makes their order checkable.
 */
#include "foundation/AdsManager.h"
#include "platform/LocalAdvertNetwork.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using platform::LocalAdvertNetwork;
using qb::AdsManager;
using testing::ElementsAre;

// Answers whether the player is a test account; a test sets the flag before the load it should
// affect.
class TestAccount final : public qb::AdvertAudience {
public:
    bool IsTestUser() const override { return testUser; }
    bool testUser { false };
};

// The manager over a scripted network: loads answer after 1 s, shown adverts close after 3 s.
class AdsManagerTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::AdvertNetwork::Install(network);
        qb::AdvertAudienceSeam.Install(account);
        // Now is static and this lambda captures the fixture, so TearDown has to replace it.
        AdsManager::Now = [this] { return now; };
        // The same event marks both ends of a load: true when it begins, false when it ends,
        // whatever the result.
        events += AdsManager::OnLoadingWatchWinRewardedAdUpdated.Subscribe(
            [this](bool loading) { log.push_back(loading ? "loading" : "loaded or failed"); });
        events += AdsManager::OnWatchWinRewardedAdLoaded.Subscribe([this](const std::string& unit) { log.push_back("held " + unit); });
        events += AdsManager::OnWatchWinRewardedAdRewarded.Subscribe(
            [this](const AdsManager::Reward& reward) { log.push_back("reward " + reward.Type); });
    }

    void TearDown() override
    {
        // The handlers and the clock refer to this fixture, so both are detached before the engine
        // goes down.
        events.Reset();
        AdsManager::Now = [] { return AdsManager::Clock::now(); };
        EngineTest::TearDown();
    }

    // Steps just past the 1 s load time, so on return the first interstitial has been loaded or
    // refused.
    AdsManager& Started()
    {
        auto* ads = AdsManager::Instance();
        ads->Init();
        Seconds(1.1);
        return *ads;
    }

    // Runs frames at 60 per second, rounded to the nearest: 4.5 s is 270 frames. It does not move
    // `now`.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Moves only `now` and runs no frames, so no load or close happens meanwhile. The fraction
    // survives the cast: 29.9 minutes are 1794 s.
    void Minutes(double minutes) { now += std::chrono::duration_cast<AdsManager::Clock::duration>(std::chrono::duration<double, std::ratio<60>>(minutes)); }

    std::shared_ptr<LocalAdvertNetwork> network { std::make_shared<LocalAdvertNetwork>() };
    std::shared_ptr<TestAccount> account { std::make_shared<TestAccount>() };
    // A fixed start, so elapsed minutes come from Minutes alone and not from the machine's clock.
    AdsManager::Clock::time_point now { AdsManager::Clock::time_point(std::chrono::hours(500000)) };
    std::vector<std::string> log;
    engine::SubscriptionSet events;
};

struct CooldownCase {
    double minutesLater;
    bool shown;
};

class InterstitialCooldownTest : public AdsManagerTest, public testing::WithParamInterface<CooldownCase> {};

TEST_P(InterstitialCooldownTest, OneInterstitialPerThirtyMinutes)
{
    auto& ads = Started();
    EXPECT_TRUE(ads.ShowInterstitialAd());
    Seconds(4.5); // closed after 3 s, the next one loaded 1 s later
    // The first request came from Init, the second after the close. With the next advert held, a
    // refusal below can only come from the pause.
    EXPECT_EQ(network->LoadRequests().size(), 2u);
    Minutes(GetParam().minutesLater);
    EXPECT_EQ(ads.ShowInterstitialAd(), GetParam().shown);
    EXPECT_EQ(Console().ContainsText("ShownInterstitialTooSoon, skipping ad. "), !GetParam().shown);
}

// The limit is inclusive: exactly 30 minutes is enough, 29.9 is not.
INSTANTIATE_TEST_SUITE_P(Minutes, InterstitialCooldownTest,
    testing::Values(CooldownCase { 0, false }, CooldownCase { 29.9, false }, CooldownCase { 30.0, true }, CooldownCase { 95, true }));

TEST_F(AdsManagerTest, TheLoggedMinutesAreTheElapsedOnes)
{
    auto& ads = Started();
    ads.ShowInterstitialAd();
    Seconds(4.5);
    // The 4.5 s of frames do not count here, so the message must say exactly 29.9.
    Minutes(29.9);
    ads.ShowInterstitialAd();
    EXPECT_TRUE(Console().ContainsText("ShownInterstitialTooSoon, skipping ad. 29.9 minutes passed."));
}

TEST_F(AdsManagerTest, NothingHeldNothingShownAndANoFillIsNotRetried)
{
    // Must precede Started, because Init makes the first load.
    network->SetFill(false);
    auto& ads = Started();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "interstitial ad failed to load an ad with error : No fill."));
    EXPECT_FALSE(ads.ShowInterstitialAd());
    // Ten more seconds leave room for a retry, yet the count stays at one.
    Seconds(10);
    EXPECT_EQ(network->LoadRequests().size(), 1u);
}

TEST_F(AdsManagerTest, AnInterstitialThatFailsToOpenLoadsTheNextOne)
{
    network->SetShowOutcome(LocalAdvertNetwork::ShowOutcome::FailToOpen);
    auto& ads = Started();
    // True means the advert was handed to the network; the failure to open comes later and leads
    // to a new load.
    EXPECT_TRUE(ads.ShowInterstitialAd());
    Seconds(1.2);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Interstitial ad failed to open full screen content with error : "));
    EXPECT_EQ(network->LoadRequests().size(), 2u);
}

TEST_F(AdsManagerTest, TestAccountsLoadTheSampleInterstitialFromTheNextLoad)
{
    account->testUser = true;
    Started();
    EXPECT_THAT(network->LoadRequests(), ElementsAre(AdsManager::TestInterstitialAdUnitId));
}

struct UnitCase {
    std::optional<bool> authorizedWithTestAds; // none: no authorize reply yet
    std::string watchWinUnit;
    std::string dailyBonusUnit;
};

class RewardedUnitTest : public AdsManagerTest, public testing::WithParamInterface<UnitCase> {};

// Without a reply, or with the flag set, both rewarded units are the sample one. Only a reply of
// false lets through the caller's watch-win unit and the manager's own daily bonus unit. The
// interstitial comes first as Init requested it, and does not depend on the reply.
TEST_P(RewardedUnitTest, SampleUnitsUntilAnAuthorizeReplyWithoutTheFlag)
{
    auto& ads = Started();
    if (GetParam().authorizedWithTestAds)
        ads.Authorized(*GetParam().authorizedWithTestAds);
    ads.LoadWatchWinAd("android-watch-win");
    ads.LoadDailyBonusRewardedAd();
    EXPECT_THAT(network->LoadRequests(),
        ElementsAre(AdsManager::GameInterstitialAdUnitId, GetParam().watchWinUnit, GetParam().dailyBonusUnit));
}

INSTANTIATE_TEST_SUITE_P(Replies, RewardedUnitTest,
    testing::Values(UnitCase { std::nullopt, AdsManager::TestAdUnitId, AdsManager::TestAdUnitId },
        UnitCase { true, AdsManager::TestAdUnitId, AdsManager::TestAdUnitId },
        UnitCase { false, "android-watch-win", AdsManager::DailyBonusAdUnitId }));

TEST_F(AdsManagerTest, AWatchWinLoadBeforeTheNetworkStartedDoesNothing)
{
    // The network needs 5 s to start and the test runs only 2, so the load is dropped without an
    // event or a request. Started is not used, as its wait suits a network that is already up.
    network->SetInitDelay(5);
    auto* ads = AdsManager::Instance();
    ads->Init();
    ads->LoadWatchWinAd("android-watch-win");
    Seconds(2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(network->LoadRequests().empty());
}

TEST_F(AdsManagerTest, ALoadRaisesLoadingThenLoadedAndTheAdvertIsUsedOnce)
{
    auto& ads = Started();
    ads.LoadWatchWinAd("android-watch-win");
    // No authorize reply has come, so the sample unit replaces the one asked for.
    EXPECT_EQ(ads.LoadingWatchWinRewardedAd(), AdsManager::TestAdUnitId);
    EXPECT_FALSE(ads.IsWatchWinRewardedAdReady());
    Seconds(1.1);
    EXPECT_TRUE(ads.IsWatchWinRewardedAdReady());
    ads.ShowWatchWinRewardedAd();
    Seconds(3.1);
    EXPECT_FALSE(ads.IsWatchWinRewardedAdReady());
    EXPECT_THAT(log, ElementsAre("loading", "loaded or failed", std::string("held ") + AdsManager::TestAdUnitId, "reward chips"));
    EXPECT_TRUE(Console().ContainsText("Give the reward 1 chips"));
    EXPECT_EQ(network->DestroyedAdverts(), 1);
    // The first show used the advert up, so this one reaches no network and the count of shown
    // units stays at one.
    ads.ShowWatchWinRewardedAd();
    EXPECT_EQ(network->ShownUnits().size(), 1u);
}

TEST_F(AdsManagerTest, AFailedLoadRaisesLoadingTwiceAndHoldsNothing)
{
    auto& ads = Started();
    // Switched off after Started, so the interstitial has loaded and only the rewarded load fails.
    network->SetFill(false);
    ads.LoadWatchWinAd("android-watch-win");
    Seconds(1.1);
    EXPECT_THAT(log, ElementsAre("loading", "loaded or failed"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Rewarded ad failed to load an ad with error : No fill."));
    EXPECT_FALSE(ads.IsWatchWinRewardedAdReady());
}

TEST_F(AdsManagerTest, AClosedOrUnopenedRewardedAdvertGivesNothing)
{
    auto& ads = Started();
    // In both outcomes the advert is used up, so each round has to load a new one.
    for (auto outcome : { LocalAdvertNetwork::ShowOutcome::Close, LocalAdvertNetwork::ShowOutcome::FailToOpen }) {
        network->SetShowOutcome(outcome);
        ads.LoadDailyBonusRewardedAd();
        Seconds(1.1);
        EXPECT_TRUE(ads.IsDailyBonusRewardedAdReady());
        ads.ShowDailyBonusRewardedAd();
        Seconds(3.1);
        EXPECT_FALSE(ads.IsDailyBonusRewardedAdReady());
    }
    EXPECT_THAT(log, testing::Not(testing::Contains("reward chips")));
    EXPECT_FALSE(Console().ContainsText("Give the reward"));
}

}
