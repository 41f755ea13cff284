/*
 * Keeps every player's experience, challenges, keys and friendships in memory. A profile id leads
 * to a record created on first use with a starting set of challenges, and a finished game raises
 * its experience and moves its challenges. The constructor builds the level ladder that turns
 * experience into levels and queued rewards. Friend requests wait in one shared list until their
 * recipient answers, and accepted ones become ordered id pairs.
 */
#include "devserver/handlers/Progression.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {
constexpr int LevelCount = 30;
constexpr int64_t DayMs = 24 * 3600 * 1000LL;
}

json Challenge::ToJson() const
{
    // The period depends only on the kind: a daily challenge reports 86400000 ms and a weekly one
    // seven times that, 604800000.
    return { { "id", id }, { "scenario", scenario }, { "current_progress", progress }, { "goal", goal }, { "bet", 0 },
        { "reward_chips", rewardChips }, { "reward_tokens", rewardTokens }, { "reward_challenge_points", rewardPoints },
        { "is_completed", Completed() }, { "is_daily", daily }, { "is_weekly", !daily }, { "expires_in", daily ? DayMs : 7 * DayMs } };
}

PlayerProgress& Progression::Of(int profileId)
{
    // try_emplace builds a record only when the id is absent, so a player is dealt challenges
    // once, and later calls return the same record. A std::map keeps its elements in place, so the
    // reference stays valid while other players are added.
    auto [entry, added] = _players.try_emplace(profileId);
    if (added)
        DealChallenges(entry->second);
    return entry->second;
}

void Progression::DealChallenges(PlayerProgress& player)
{
    const auto deal = [&](std::string scenario, bool daily, bool winsOnly, int64_t goal, int64_t chips, int64_t tokens) {
        // The values follow the field order of Challenge: 0 is the starting progress and the last
        // 5 the challenge points. Ids count from 1 within each player, so two players can hold the
        // same id.
        player.challenges.push_back({ player.nextChallengeId++, std::move(scenario), daily, winsOnly, goal, 0, chips, tokens, 5 });
    };
    deal("Play {g} game", true, false, 1, 500, 0);
    deal("Win {g} games", true, true, 2, 1500, 1);
    deal("Play {g} games", true, false, 5, 2500, 1);
    deal("Win {g} games", false, true, 10, 10000, 3);
    deal("Play {g} games", false, false, 25, 20000, 5);
}

json Progression::ChallengesSection(int profileId)
{
    json daily = json::array();
    json weekly = json::array();
    // The conditional yields a reference to one of the two arrays, so push_back fills that array
    // and not a copy.
    for (const auto& challenge : Of(profileId).challenges)
        (challenge.daily ? daily : weekly).push_back(challenge.ToJson());
    return { { "daily", daily }, { "weekly", weekly }, { "daily_refreshes_in", DayMs / 2 }, { "weekly_refreshes_in", 4 * DayMs } };
}

std::vector<Challenge> Progression::CountGame(int profileId, bool won)
{
    std::vector<Challenge> moved;
    for (auto& challenge : Of(profileId).challenges) {
        // A completed challenge stays in the list until it is claimed but no longer counts, so
        // progress stops at the goal. With a goal of 2 wins, a loss is skipped, two wins bring it
        // to 2, and a third win changes nothing.
        if (challenge.Completed() || (challenge.countsWinsOnly && !won))
            continue;
        ++challenge.progress;
        // Copied after the increment, so the caller sees the new progress.
        moved.push_back(challenge);
    }
    return moved;
}

std::optional<Challenge> Progression::Claim(int profileId, int challengeId)
{
    auto& player = Of(profileId);
    auto found = std::find_if(player.challenges.begin(), player.challenges.end(), [&](const Challenge& c) { return c.id == challengeId; });
    if (found == player.challenges.end() || !found->Completed())
        return std::nullopt;
    // The copy must come before the erase, which invalidates the iterator.
    Challenge claimed = *found;
    player.challenges.erase(found);
    // Tokens are added to the player's keys here. The chips are left to the caller, since the
    // balance lives in the account and not in this record.
    player.keys += claimed.rewardTokens;
    player.challengePoints += claimed.rewardPoints;
    return claimed;
}

Progression::Progression()
{
    for (int id = 1; id <= LevelCount; ++id) {
        const bool keys = id % 5 == 0;
        // The threshold grows with the square of the level: level 1 starts at 0 XP, level 2 at
        // 100, level 3 at 300 and level 30 at 43500. Level 4 gives 1000 chips, while level 5 gives
        // 1 key and level 10 gives 2.
        _ladder.push_back({ id, 50 * (id - 1) * id, keys ? "key" : "chip", keys ? id / 5 : 250 * id });
    }
}

int Progression::LevelOf(int xp) const
{
    int level = _ladder.front().id;
    for (const auto& step : _ladder)
        if (step.minXp <= xp)
            level = step.id;
    return level;
}

void Progression::AddXp(int profileId, int xp)
{
    auto& player = Of(profileId);
    // Must be read before the XP is added, or no level would count as new. Going from 80 to 140 XP
    // moves from level 1 to 2 and queues level 2; a larger gain queues each level passed.
    const int before = LevelOf(player.xp);
    player.xp += xp;
    for (int level = before + 1; level <= LevelOf(player.xp); ++level)
        player.unclaimedLevels.push_back(level);
}

json Progression::RewardJson(int levelId) const
{
    // Level ids start at 1 and the vector at 0. An id off the ladder makes at() throw
    // std::out_of_range.
    const auto& step = _ladder.at(size_t(levelId - 1));
    return { { "reward_type", step.rewardType }, { "reward", step.reward }, { "level_id", step.id } };
}

json Progression::UnclaimedJson(int profileId)
{
    json rewards = json::array();
    for (int level : Of(profileId).unclaimedLevels)
        rewards.push_back(RewardJson(level));
    return rewards;
}

json Progression::LevelsSection(int profileId)
{
    json levels = json::array();
    for (size_t i = 0; i < _ladder.size(); ++i) {
        const auto& step = _ladder[i];
        json level { { "id", step.id }, { "reward_type", step.rewardType }, { "reward", step.reward }, { "min_xp", step.minXp } };
        // The top level has no following threshold, so it carries is_max in place of next_xp.
        if (i + 1 < _ladder.size())
            level["next_xp"] = _ladder[i + 1].minXp;
        else
            level["is_max"] = true;
        levels.push_back(std::move(level));
    }
    return { { "levels", std::move(levels) }, { "rewards", UnclaimedJson(profileId) } };
}

// Pairs are stored with the smaller id first, so asking for 7 and 3 or for 3 and 7 looks up the
// same entry. Answer must insert them in the same order.
bool Progression::AreFriends(int a, int b) const { return _friendships.contains({ std::min(a, b), std::max(a, b) }); }

std::vector<int> Progression::FriendsOf(int profileId) const
{
    std::vector<int> friends;
    for (const auto& [a, b] : _friendships)
        if (a == profileId || b == profileId)
            friends.push_back(a == profileId ? b : a);
    return friends;
}

const FriendRequest& Progression::AddRequest(int from, int to)
{
    // The returned reference points into the vector, so it holds only until the next request is
    // added or one is erased.
    _requests.push_back({ _nextRequestId++, from, to });
    return _requests.back();
}

std::vector<FriendRequest> Progression::RequestsTo(int profileId) const
{
    std::vector<FriendRequest> waiting;
    for (const auto& request : _requests)
        if (request.to == profileId)
            waiting.push_back(request);
    return waiting;
}

std::vector<int> Progression::PendingFrom(int profileId) const
{
    std::vector<int> pending;
    for (const auto& request : _requests)
        if (request.from == profileId)
            pending.push_back(request.to);
    return pending;
}

std::optional<FriendRequest> Progression::Answer(int requestId, int answeringProfileId, bool accepted)
{
    // The recipient is part of the match, so a request can be answered only by the player it was
    // sent to.
    auto found = std::find_if(_requests.begin(), _requests.end(),
        [&](const FriendRequest& request) { return request.id == requestId && request.to == answeringProfileId; });
    if (found == _requests.end())
        return std::nullopt;
    const FriendRequest answered = *found;
    _requests.erase(found);
    // Two requests between the same players, in either direction, give one friendship, because the
    // set drops an equal pair.
    if (accepted)
        _friendships.insert({ std::min(answered.from, answered.to), std::max(answered.from, answered.to) });
    return answered;
}

}
