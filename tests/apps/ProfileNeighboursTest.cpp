/*
 * Checks that the profile's neighbour seam answers from what the league and friend managers
 * currently hold. The fixture wires the client and instantiates Systems; the test then feeds each
 * manager and queries the seam.
 */
#include "Wiring.h"
#include "account/ProfileView.h"
#include "engine/Resources.h"
#include "progression/FriendManager.h"
#include "progression/LeagueManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;

class ProfileNeighboursTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qb::WireClient();
        engine::Resources::Instantiate("Systems");
    }
};

json Division(int id, int tier, const char* label, int subLevel)
{
    return { { "id", id }, { "tier", tier }, { "label", label }, { "sub_level", subLevel }, { "badge_asset", "league_silver" },
        { "is_instant_promotable", false }, { "reward_tokens", 4 }, { "capacity", 10 } };
}

// The profile's league badges name the divisions of the league the client holds; an id
// that no division has stays unknown, and the friend marks come from the friends.
TEST_F(ProfileNeighboursTest, TheStartUpAnswersTheProfileFromTheLeagueAndTheFriends)
{
    ASSERT_TRUE(qb::ProfileNeighboursSeam.Installed());
    const auto& neighbours = qb::ProfileNeighboursSeam.Get();
    // No divisions have been delivered yet, so even 104 is unknown. The same reference names it
    // after Authorized, so an answer follows the league's current data.
    EXPECT_EQ(neighbours.DivisionLabel(104), std::nullopt);
    qb::LeagueManager::Instance()->Authorized(
        { { "divisions", json::array({ Division(103, 3, "Silver", 2), Division(104, 4, "Silver", 1) }) } });
    // The label is followed by sub_level as a Roman numeral: 1 gives "Silver I", 2 gives "Silver
    // II".
    EXPECT_EQ(neighbours.DivisionLabel(104), "Silver I");
    EXPECT_EQ(neighbours.DivisionLabel(103), "Silver II");
    EXPECT_EQ(neighbours.DivisionLabel(7), std::nullopt);
    qb::FriendManager::Instance()->AddToPendingFriendRequests(77);
    // A pending request does not yet count as a friendship.
    EXPECT_TRUE(neighbours.HasPendingFriendRequestSent(77));
    EXPECT_FALSE(neighbours.IsFriend(77));
}

}
