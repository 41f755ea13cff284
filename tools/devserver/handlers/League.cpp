/*
 * Runs a weekly ladder in which each player's leaderboard is worked out afresh from the stored
 * entries and that player's drawn rivals. Of makes an entry and draws its rivals on first request,
 * and the other methods taking a player's id go through it. AddGame raises the week's score and
 * may promote at once; EndWeek ranks everyone who played, moves them, stores a result for each and
 * starts the next week. The JSON methods read this state, and a stored result stays until
 * ReadResult drops it or a later week replaces it.
 */
#include "devserver/handlers/League.h"

#include <algorithm>
#include <ctime>
#include <random>

namespace devserver {

using nlohmann::json;

namespace {

// DrawRivals takes Capacity - 1 of these, nine at present, without repeats, so the list must never
// be shorter than that.
constexpr const char* RivalNames[] { "Agatha", "Barnaby", "Cordelia", "Dashiell", "Eudora", "Fitzgerald", "Gwendolyn", "Horatio",
    "Isadora", "Jebediah", "Leopold", "Marigold", "Percival", "Philippa", "Quentin", "Winifred" };

// The week's end as the client reads it: local time with one digit of tenths.
std::string WeekEndText(League::Clock::time_point at)
{
    // The tenths are a literal ".0" in the format, since time_t carries whole seconds here. The
    // text takes 21 characters and fits the buffer with its terminator.
    const std::time_t whole = League::Clock::to_time_t(at);
    std::tm local {};
    localtime_r(&whole, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S.0", &local);
    return text;
}

}

json LeagueDivision::ToJson(bool isMin, bool isMax) const
{
    json division = { { "id", id }, { "tier", tier }, { "label", label }, { "sub_level", subLevel }, { "badge_asset", badge },
        { "is_instant_promotable", !isMax }, { "reward_tokens", rewardTokens }, { "capacity", League::Capacity } };
    // Keys that do not apply are left out rather than sent as zero or false: the top division has
    // no promote keys, the bottom one no demote keys, and is_min and is_max appear only when true.
    if (!isMax) {
        division["promote_tier"] = tier + 1;
        division["promote_chips"] = promoteChips;
        division["promote_region"] = League::PromoteRegion;
    }
    if (!isMin) {
        division["demote_tier"] = tier - 1;
        division["demote_region"] = League::DemoteRegion;
    }
    if (isMin)
        division["is_min"] = true;
    if (isMax)
        division["is_max"] = true;
    return division;
}

// The first week runs seven days from the moment the league is made, not to a calendar boundary.
League::League() : _weekEndsAt(Clock::now() + std::chrono::days(7))
{
    const char* labels[] { "Bronze", "Silver", "Gold" };
    const char* badges[] { "league_bronze", "league_silver", "league_gold" };
    for (int tier = 1; tier <= 6; ++tier) {
        // Two tiers share a metal, and the sub-level counts down from 2 to 1. Tier 3 gives metal
        // 1, so "Silver" with sub-level 2, id 103, 120000 chips and 6 tokens; tier 4 is "Silver"
        // with sub-level 1.
        const int metal = (tier - 1) / 2;
        // Chips far above a week's play: an instant promotion is a rare event.
        _divisions.push_back({ 100 + tier, tier, labels[metal], 2 - (tier - 1) % 2, badges[metal], 40000LL * tier, 2 * tier });
    }
}

const LeagueDivision& League::DivisionOfTier(int tier) const
{
    // Tiers outside the ladder are pulled to its ends, so 0 reads as tier 1 and 9 as tier 6, and
    // at() always gets a valid index.
    return _divisions.at(size_t(std::clamp(tier, 1, int(_divisions.size())) - 1));
}

LeagueEntry& League::Of(int profileId)
{
    // Rivals are drawn only when the entry is new, so later calls leave the week's leaderboard
    // alone. References into a std::map stay valid when other players are added.
    auto [entry, added] = _entries.try_emplace(profileId);
    if (added)
        DrawRivals(profileId, entry->second);
    return entry->second;
}

void League::DrawRivals(int profileId, LeagueEntry& entry) const
{
    // The seed depends only on player, week and tier, so the same three give the same rivals
    // again, while a new week or division changes the seed. The unsigned arithmetic may wrap
    // harmlessly.
    std::mt19937 random(uint32_t(profileId) * 7919u + uint32_t(_week) * 104729u + uint32_t(entry.tier));
    std::vector<std::string> names(std::begin(RivalNames), std::end(RivalNames));
    std::shuffle(names.begin(), names.end(), random);
    entry.rivals.clear();
    std::uniform_int_distribution<int64_t> score(0, 12000);
    // Avatars run from 0 to 5. Integer division rounds scores down to a multiple of 50: 11987
    // becomes 11950.
    for (int i = 0; i < Capacity - 1; ++i)
        entry.rivals.push_back({ names[size_t(i)], int(random() % 6), score(random) / 50 * 50 });
}

void League::AddGame(int profileId, bool won)
{
    auto& entry = Of(profileId);
    entry.attempted = true;
    entry.score += won ? WinScore : LossScore;
    const auto& division = DivisionOfTier(entry.tier);
    // One game moves a player up one tier at most. The score is kept, so tier 1 is left at 40000
    // and tier 2 then needs 80000 in the same week. The rivals are redrawn because they belong to
    // the new division, and no tokens are paid for this kind of promotion.
    if (entry.tier < int(_divisions.size()) && entry.score >= division.promoteChips) {
        ++entry.tier;
        DrawRivals(profileId, entry);
    }
}

std::vector<League::Row> League::Standings(int profileId)
{
    const auto& entry = Of(profileId);
    // The player must be the first row, because the stable sort below keeps that row ahead of
    // equal scores. Other players of the division come next, in order of id, and rivals fill what
    // is left: with two other players, seven of the nine rivals appear.
    std::vector<Row> rows { { profileId, "You", 0, entry.score } };
    for (const auto& [otherId, other] : _entries)
        if (otherId != profileId && other.attempted && other.tier == entry.tier && rows.size() < size_t(Capacity))
            rows.push_back({ otherId, other.name, 0, other.score });
    for (const auto& rival : entry.rivals)
        if (rows.size() < size_t(Capacity))
            rows.push_back({ 0, rival.name, rival.avatarId, rival.score });
    // Ties go to the player, who has just played.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    return rows;
}

int League::RankOf(int profileId)
{
    // Standings always includes the player, so the search finds a row and its offset plus one is
    // the rank.
    const auto rows = Standings(profileId);
    return 1 + int(std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.plId == profileId; }) - rows.begin());
}

std::vector<int> League::EndWeek()
{
    // Every rank is taken before anyone moves, so players ranked together see one leaderboard.
    std::map<int, int> ranks;
    // RankOf goes through Of, which finds these entries already present, so the map does not
    // change during the loop.
    for (const auto& [profileId, entry] : _entries)
        if (entry.attempted)
            ranks[profileId] = RankOf(profileId);
    std::vector<int> closed;
    for (auto& [profileId, entry] : _entries) {
        if (!entry.attempted)
            continue;
        const int rank = ranks.at(profileId);
        const int before = entry.tier;
        // With ten places, ranks 1 to 3 go up and ranks 8 to 10 go down. Players already at the
        // top or bottom tier stay there.
        if (rank <= PromoteRegion && entry.tier < int(_divisions.size()))
            ++entry.tier;
        else if (rank > Capacity - DemoteRegion && entry.tier > 1)
            --entry.tier;
        // The reward is that of the division being left: going from tier 2 to tier 3 pays 4
        // tokens.
        const int tokens = entry.tier > before ? DivisionOfTier(before).rewardTokens : 0;
        // The score is recorded before it is reset below. A result from an earlier week that was
        // never read is replaced.
        entry.result = LeagueResult { _nextResultId++, tokens, rank, entry.tier, before, entry.score };
        // The cup names the week being closed and the division it was won in, so it must use the
        // week number before it advances.
        if (rank == 1)
            entry.cups.emplace_back(_week, before);
        closed.push_back(profileId);
        entry.score = 0;
        entry.attempted = false;
    }
    // The week advances before the draw because it is part of the seed. Every entry gets new
    // rivals, including players who did not play. The next end is counted from the previous end,
    // not from the present time.
    ++_week;
    _weekEndsAt += std::chrono::days(7);
    for (auto& [profileId, entry] : _entries)
        DrawRivals(profileId, entry);
    return closed;
}

json League::LeaderboardJson(int profileId)
{
    const auto rows = Standings(profileId);
    json list = json::array();
    // Rivals have id 0 and are sent with an empty "pl_id". Ranks follow position, so equal scores
    // still get different ranks.
    for (size_t i = 0; i < rows.size(); ++i)
        list.push_back({ { "pl_id", rows[i].plId ? std::to_string(rows[i].plId) : "" }, { "score", rows[i].score }, { "rank", int(i) + 1 },
            { "name", rows[i].name }, { "avatar_id", rows[i].avatarId } });
    return list;
}

json League::ProgressJson(int profileId)
{
    auto& entry = Of(profileId);
    const int count = int(_divisions.size());
    return { { "week_ends_at", WeekEndText(_weekEndsAt) }, { "not_attempted", !entry.attempted },
        { "division", DivisionOfTier(entry.tier).ToJson(entry.tier == 1, entry.tier == count) },
        { "welcomed_at", entry.welcomed ? json(nullptr) : json("2026-12-21 00:00:00") }, { "list", LeaderboardJson(profileId) } };
}

json League::Section(int profileId)
{
    json divisions = json::array();
    for (const auto& division : _divisions)
        divisions.push_back(division.ToJson(division.tier == 1, division.tier == int(_divisions.size())));
    json section = { { "divisions", std::move(divisions) }, { "league_progress", ProgressJson(profileId) } };
    // The key is present only while a result is waiting to be read.
    if (const auto& result = Of(profileId).result)
        section["prev_league_result"] = { { "id", result->id }, { "reward_tokens", result->rewardTokens }, { "rank", result->rank },
            { "next_tier", result->nextTier }, { "prev_tier", result->prevTier }, { "score", result->score } };
    return section;
}

json League::CupsJson(int profileId)
{
    json cups = json::array();
    for (const auto& [week, tier] : Of(profileId).cups)
        cups.push_back({ { "week", week }, { "tier", tier } });
    return cups;
}

// A result can be read once: a repeated call, or one with another id, changes nothing and returns
// false.
bool League::ReadResult(int profileId, int resultId)
{
    auto& entry = Of(profileId);
    if (!entry.result || entry.result->id != resultId)
        return false;
    entry.result.reset();
    return true;
}

}
