/*
 * Loads a rewarded advert from the local network, shows it and steps the engine until the advert
 * closes by itself and pays its reward.
 */
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "platform/LocalAdvertNetwork.h"
#include "support/EngineFixture.h"
#include "support/UiInput.h"

namespace {

class AdvertNetworkTest : public qb::test::EngineTest {};

// The client's adverts: a full window over the game that closes itself.
TEST_F(AdvertNetworkTest, AShownAdvertCoversTheWindowUntilItClosesItself)
{
    platform::LocalAdvertNetwork network;
    network.SetShowsPlaceholder(true);
    std::shared_ptr<platform::Advert> advert;
    network.LoadRewarded("unit", [&](std::shared_ptr<platform::Advert> loaded, const std::string&) { advert = loaded; });
    // The advert arrives through the callback only as the engine steps, so it is checked after
    // them.
    Step(61);
    ASSERT_NE(advert, nullptr);
    int closed = 0;
    std::optional<platform::AdReward> earned;
    advert->OnAdFullScreenContentClosed = [&] { ++closed; };
    advert->Show([&](const std::optional<platform::AdReward>& reward) { earned = reward; });
    // An advert being shown cannot be shown again.
    EXPECT_FALSE(advert->CanShowAd());
    EXPECT_NE(qb::test::FindObject("Advert Placeholder"), nullptr);
    // Brackets the closing time: still open after 179 steps, closed by step 181, with exactly one
    // closing call.
    Step(179);
    EXPECT_EQ(closed, 0);
    Step(2);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(earned);
    EXPECT_EQ(earned->Type, "chips");
    EXPECT_EQ(qb::test::FindObject("Advert Placeholder"), nullptr);
}

}
