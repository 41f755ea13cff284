/*
 * Checks the friend manager's data without any screen: the friend list, the friend requests and
 * the recently played opponents, including their storage on the device. The fixture replaces the
 * manager's clock with its own counter, so tests move time forward by hand and compare exact
 * timestamps. Recently played entries come in either as live players or as stored JSON, and both
 * ways lead to one list, newest first and limited in length. Update events are counted to show
 * which calls change something and which are ignored.
 */
#include "account/UserManager.h"
#include "engine/PlayerPrefs.h"
#include "foundation/RecentlyPlayed.h"
#include "foundation/StorageManager.h"
#include "progression/FriendManager.h"
#include "progression/ProgressionAnswers.h"
#include "support/EngineFixture.h"
#include "table/model/Player.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

json Friend(int id, const char* name, int64_t chips = 1000)
{
    return { { "pl_id", id }, { "name", name }, { "avatar_id", 1 }, { "chips", chips }, { "last_online_at", nullptr }, { "ig", 0 } };
}

class FriendManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        friends = FriendManager::Instance();
        // The lambda reads the field on each call, so raising now in a test moves the manager's
        // clock at once.
        friends->UnixNow = [this] { return now; };
        UserManager::Instance()->ProfileId = 500;
    }
    Player Opponent(int id, const char* name) const
    {
        Player player;
        player.Id = id;
        player.Name = name;
        player.AvatarId = 2;
        return player;
    }
    std::vector<int32_t> RecentIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : friends->RecentlyPlayedPlayers())
            ids.push_back(entry.PlId);
        return ids;
    }

    FriendManager* friends { nullptr };
    int64_t now { 1'766'000'000 };
};

TEST_F(FriendManagerTest, TheSignInFillsFriendsByListAndAFriendInBothListsStaysOnline)
{
    json lists = json::object();
    // Id 500 is the player's own profile. It stays in the list but is left out of the online
    // count, so the four entries are 1, 500, 2 and 3 while only 1 and 2 count as online. Id 1
    // appears again in the offline list and keeps its online state; id 4, which follows that
    // repeat, is not taken in.
    lists["online"] = json::array({ Friend(1, "Ann"), Friend(500, "Me"), Friend(2, "Bob") });
    lists["offline"] = json::array({ Friend(3, "Cy"), Friend(1, "Ann"), Friend(4, "Dee") });
    friends->Authorized(lists, json::array({ 9, 10 }));
    ASSERT_EQ(friends->List().size(), 4u);
    EXPECT_TRUE(friends->Find(1)->IsOnline());
    EXPECT_FALSE(friends->IsFriend(4));
    EXPECT_EQ(friends->OnlineFriendCount(), 2);
    EXPECT_TRUE(friends->HasPendingFriendRequestSent(10));
    EXPECT_FALSE(friends->HasPendingFriendRequestSent(1));
}

TEST_F(FriendManagerTest, ChipsAndPlayedTimesAreExact64BitIntegers)
{
    json lists = json::object();
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through floating
    // point would give a number ending in 992.
    lists["online"] = json::array({ Friend(1, "Ann", 9'007'199'254'740'993LL) });
    friends->Authorized(lists, json::array());
    EXPECT_EQ(friends->Find(1)->Chips, 9'007'199'254'740'993LL);
    const json stored = json::array({ { { "pl_id", 7 }, { "name", "Gus" }, { "avatar_id", 1 }, { "played_at_ts", 1'766'000'077LL } } });
    friends->SetRecentlyPlayedPlayers(&stored);
    EXPECT_EQ(friends->RecentlyPlayedPlayers().front().PlayedAtTs, 1'766'000'077LL);
}

struct StateCase {
    int32_t state;
    bool online;
    bool invitable;
};

class FriendStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(FriendStateTest, OnlineAndWaitingFriendsCanBeInvited)
{
    FriendData data;
    data.GameState = GetParam().state;
    EXPECT_EQ(data.IsOnline(), GetParam().online);
    EXPECT_EQ(data.CanBeInvited(), GetParam().invitable);
}

// State 0 is offline and all the others are online, but 3 rules out an invitation, so being online
// is not enough to be invited.
INSTANTIATE_TEST_SUITE_P(States, FriendStateTest,
    testing::Values(StateCase { 0, false, false }, StateCase { 1, true, true }, StateCase { 2, true, true }, StateCase { 3, true, false }));

TEST_F(FriendManagerTest, AFriendAddedByAConfirmIsOfflineAndSeenJustNow)
{
    int updates = 0;
    auto subscription = FriendManager::OnFriendsUpdated.Subscribe([&] { ++updates; });
    friends->AddFriend({ { "pl_id", 8 }, { "name", "Hal" }, { "chips", 5000 } });
    // Adding the same id again is ignored and raises no event. Neither does the status for unknown
    // id 99, nor the removal without "pl_id" further down. The three updates are one add, one
    // status and one removal.
    friends->AddFriend({ { "pl_id", 8 }, { "name", "Hal" }, { "chips", 5000 } });
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(friends->Find(8)->IsOnline());
    EXPECT_EQ(friends->Find(8)->TimeAgo(), "Just now");
    friends->FriendStatusUpdated(8, 2, 1, 7000, 12, 500);
    friends->FriendStatusUpdated(99, 1, 1, 7000, 12, 500);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(friends->Find(8)->TableId, 12);
    friends->RemoveFriend({ { "pl_id", 8 } });
    friends->RemoveFriend(json::object());
    EXPECT_FALSE(friends->IsFriend(8));
    EXPECT_EQ(updates, 3);
}

// Meeting an opponent again moves the entry to the front with a new time and makes no second
// entry. The name stays as first recorded, even though the later player carries another one.
TEST_F(FriendManagerTest, ARecordedOpponentMovesToTheFrontKeepingWhatWasStored)
{
    friends->RecordRecentlyPlayedPlayer(Opponent(1, "Ann"));
    now += 60;
    friends->RecordRecentlyPlayedPlayer(Opponent(2, "Bob"));
    now += 60;
    friends->RecordRecentlyPlayedPlayer(Opponent(1, "Ann Renamed"));
    EXPECT_EQ(RecentIds(), (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(friends->RecentlyPlayedPlayers().front().Name, "Ann");
    EXPECT_EQ(friends->RecentlyPlayedPlayers().front().PlayedAtTs, now);
}

TEST_F(FriendManagerTest, TheListKeepsTheTwentyFourNewest)
{
    // The 25th entry pushes out the oldest, id 1, leaving 25 down to 2.
    for (int id = 1; id <= 25; ++id) {
        now += 10;
        friends->RecordRecentlyPlayedPlayer(Opponent(id, "P"));
    }
    ASSERT_EQ(friends->RecentlyPlayedPlayers().size(), 24u);
    EXPECT_EQ(RecentIds().front(), 25);
    EXPECT_EQ(RecentIds().back(), 2);
    json stored = json::array();
    // Stored oldest first on purpose: 30 entries cut to 24 must leave 30 down to 7. Cutting before
    // sorting would keep 1 to 24 instead.
    for (int id = 1; id <= 30; ++id)
        stored.push_back({ { "pl_id", id }, { "name", "P" }, { "avatar_id", 1 }, { "played_at_ts", now - 1000 + id } });
    friends->SetRecentlyPlayedPlayers(&stored);
    ASSERT_EQ(friends->RecentlyPlayedPlayers().size(), 24u);
    EXPECT_EQ(RecentIds().front(), 30);
    EXPECT_EQ(RecentIds().back(), 7);
}

// The gap of 4,000,000,000 does not fit in 32 signed bits. A comparison that subtracted the times
// and narrowed the result would wrap to a negative number and put the newest last.
TEST_F(FriendManagerTest, TimesFarApartStillSortNewestFirst)
{
    const json stored = json::array({ { { "pl_id", 1 }, { "name", "Old" }, { "avatar_id", 1 }, { "played_at_ts", 0 } },
        { { "pl_id", 2 }, { "name", "New" }, { "avatar_id", 1 }, { "played_at_ts", 4'000'000'000LL } },
        { { "pl_id", 3 }, { "name", "Mid" }, { "avatar_id", 1 }, { "played_at_ts", 2'000'000'000LL } } });
    friends->SetRecentlyPlayedPlayers(&stored);
    EXPECT_EQ(RecentIds(), (std::vector<int32_t> { 2, 3, 1 }));
}

TEST_F(FriendManagerTest, AnUnreadableStoredEntryEndsTheReadingKeepingTheOnesBefore)
{
    const json stored = json::array({ { { "pl_id", 1 }, { "name", "A" }, { "avatar_id", 1 }, { "played_at_ts", 5 } },
        { { "pl_id", 2 }, { "avatar_id", 1 }, { "played_at_ts", 6 } },
        { { "pl_id", 3 }, { "name", "C" }, { "avatar_id", 1 }, { "played_at_ts", 7 } } });
    friends->SetRecentlyPlayedPlayers(&stored);
    EXPECT_EQ(RecentIds(), std::vector<int32_t> { 1 });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "recently played"));
}

TEST_F(FriendManagerTest, TheListIsStoredOnTheDeviceAndReadBackAtTheNextStart)
{
    // Connects the storage manager to the friend manager; the sync below gets its entries through
    // it, and Init hands them back the same way.
    RecentlyPlayedSeam.Install(std::make_shared<FriendManagerRecentlyPlayed>());
    friends->RecordRecentlyPlayedPlayer(Opponent(1, "Ann"));
    now += 30;
    friends->RecordRecentlyPlayedPlayer(Opponent(2, "Bob"));
    StorageManager::Instance()->SyncRecentlyPlayedPlayers();
    const auto stored = json::parse(engine::PlayerPrefs::GetString(StorageManager::RecentlyPlayedPlayersKey));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["pl_id"], 2);
    EXPECT_EQ(stored[0]["played_at_ts"], now);
    EXPECT_TRUE(stored[0]["fb_uid"].is_null());
    EXPECT_TRUE(stored[0].contains("ago"));

    // Empties the list in memory only. The device copy stays, so whatever Init brings back must
    // have come from there.
    friends->SetRecentlyPlayedPlayers(nullptr);
    ASSERT_TRUE(friends->RecentlyPlayedPlayers().empty());
    StorageManager::Instance()->Init();
    EXPECT_EQ(RecentIds(), (std::vector<int32_t> { 2, 1 }));
    EXPECT_EQ(friends->RecentlyPlayedPlayers().front().PlayedAtTs, now);
}

// A request without a sender name is kept with the name unset, and reading goes on, so all three
// count. A null array gives an empty list and still raises the update event.
TEST_F(FriendManagerTest, TheRequestCountFollowsTheRefreshes)
{
    int updates = 0;
    auto subscription = FriendManager::OnFriendRequestsUpdated.Subscribe([&] { ++updates; });
    const json requests = json::array({ { { "id", 1 }, { "from_pl_id", 7 }, { "from_avatar_id", 1 }, { "from_name", "Gus" } },
        { { "id", 2 }, { "from_pl_id", 8 }, { "from_avatar_id", 1 } },
        { { "id", 3 }, { "from_pl_id", 9 }, { "from_avatar_id", 1 }, { "from_name", "Ivy" } } });
    friends->SetFriendRequests(FriendRequestData::FromJArray(&requests));
    EXPECT_EQ(friends->FriendRequestCount(), 3);
    EXPECT_FALSE(friends->FriendRequests()[1].FromName);
    friends->SetFriendRequests(FriendRequestData::FromJArray(nullptr));
    EXPECT_EQ(friends->FriendRequestCount(), 0);
    EXPECT_EQ(updates, 2);
}

}
}
