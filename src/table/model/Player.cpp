/*
 * Builds players from server records, from the signed-in user held by UserManager, or from fixed
 * tutorial values. Both array readers hand their one-record reader to ReadAll, so a single refused
 * record fails the whole list. A seat read from JSON must pass RecordReads::Seat, while the two
 * Create methods store the seat they are given.
 */
#include "table/model/Player.h"

#include "account/UserManager.h"
#include "foundation/JsonExtensions.h"
#include "table/model/RecordReads.h"

namespace qb {

namespace {

constexpr const char* TutorialOpponentName = "Rosie";
constexpr int TutorialOpponentAvatar = 27;
constexpr int TutorialOpponentXp = 1000;

std::optional<std::string> ReadFbUid(const nlohmann::json& object)
{
    return JsonExtensions::TryGetString(object, "fb_uid");
}

template <typename Read>
std::vector<Player> ReadAll(const nlohmann::json& array, Read read)
{
    // Throwing keeps a malformed value apart from an empty array, which is accepted and gives no
    // players.
    if (!array.is_array())
        throw RecordError("The players are not an array");
    std::vector<Player> players;
    players.reserve(array.size());
    for (const auto& element : array)
        players.push_back(read(element));
    return players;
}

}

Player Player::FromJson(const nlohmann::json& object)
{
    Player player;
    player.Id = JsonExtensions::GetInt(object, "id", 0);
    player.Pos = RecordReads::Seat(object, "pos");
    player.Name = JsonExtensions::GetString(object, "name");
    player.FbUid = ReadFbUid(object);
    player.Xp = JsonExtensions::GetInt(object, "xp", 0);
    player.VipPoints = JsonExtensions::GetInt(object, "vip_points", 0);
    player.Chips = JsonExtensions::GetLong(object, "chips", 0);
    player.Status = JsonExtensions::GetInt(object, "status", 0);
    // The fallback is -1, not the 0 of a default-constructed player, so a missing avatar differs
    // from avatar 0.
    player.AvatarId = JsonExtensions::GetInt(object, "avatar_id", -1);
    player.IsReady = JsonExtensions::GetBool(object, "is_ready", false);
    player.IsB = JsonExtensions::GetBool(object, "rb", false);
    player.Points = JsonExtensions::GetInt(object, "points", 0);
    // SetWins moves the old count to PrevWins; on this new player that is 0, so a record with 3
    // wins gives Wins() 3 and PrevWins 0.
    player.SetWins(JsonExtensions::GetInt(object, "wins", 0));
    player.Streak = JsonExtensions::GetInt(object, "streak", 0);
    return player;
}

std::vector<Player> Player::FromJsonArray(const nlohmann::json& array) { return ReadAll(array, FromJson); }

// Unlike FromJson, this passes no fallbacks for the id, status, avatar, flag and chips. Xp,
// VipPoints, Points, Streak and the wins are not read and stay 0.
Player Player::FromTableListJson(const nlohmann::json& object)
{
    Player player;
    player.Id = JsonExtensions::GetInt(object, "id");
    player.Pos = RecordReads::Seat(object, "pos");
    player.Name = JsonExtensions::GetString(object, "name");
    player.Status = JsonExtensions::GetInt(object, "status");
    player.AvatarId = JsonExtensions::GetInt(object, "avatar_id");
    player.IsB = JsonExtensions::GetBool(object, "rb");
    player.Chips = JsonExtensions::GetLong(object, "chips");
    player.FbUid = ReadFbUid(object);
    return player;
}

std::vector<Player> Player::FromTableListJsonArray(const nlohmann::json& array) { return ReadAll(array, FromTableListJson); }

Player Player::CreateMe(int seat)
{
    Player player;
    player.Pos = seat;
    player.IsReady = true;
    // Without a user manager the result is still a ready player in the given seat, but with id 0,
    // no name and no chips.
    if (auto* user = UserManager::Instance()) {
        player.Id = user->ProfileId;
        player.Name = user->Username.value_or("");
        player.Xp = user->Xp();
        player.VipPoints = user->VipPoints();
        player.Chips = user->Chips();
        player.AvatarId = user->AvatarId();
    }
    return player;
}

Player Player::CreateTutorialOpponent(int seat)
{
    Player player;
    // Self() compares ids, so the opponent needs one that differs from the user's profile id.
    player.Id = -1;
    player.Pos = seat;
    player.Name = TutorialOpponentName;
    player.Xp = TutorialOpponentXp;
    player.IsReady = true;
    player.IsB = true;
    player.AvatarId = TutorialOpponentAvatar;
    // The opponent starts with as many chips as the user, or 0 when there is no user manager.
    if (auto* user = UserManager::Instance())
        player.Chips = user->Chips();
    return player;
}

bool Player::Self() const
{
    auto* user = UserManager::Instance();
    return user && Id == user->ProfileId;
}

}
