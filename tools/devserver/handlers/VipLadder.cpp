// The VIP ladder: purchases earn VIP points, and each level adds a share to the daily
// bonus and to free wheel prizes.
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

#include <array>

namespace devserver {

namespace {

using json = nlohmann::json;

// A level starts at its points and lasts until the next one starts. VipBonus applies daily and
// wheel as whole percentages, while purchase is only reported by VipSections.
struct VipLevel {
    int id;
    const char* name;
    int points;
    int daily;
    int wheel;
    int purchase;
};

// Must stay sorted by rising points, with the first level at 0: LevelOf searches from the end, and
// VipSections takes the following entry as the next goal.
constexpr std::array<VipLevel, 5> Ladder { {
    { 1, "Bronze VIP", 0, 0, 0, 0 },
    { 2, "Silver VIP", 100, 10, 5, 5 },
    { 3, "Gold VIP", 500, 20, 10, 10 },
    { 4, "Platinum VIP", 2000, 35, 15, 15 },
    { 5, "Diamond VIP", 5000, 50, 25, 20 },
} };

const VipLevel& LevelOf(int points)
{
    // The highest level comes first, so the first threshold reached wins: 600 points fail 5000 and
    // 2000 and stop at Gold's 500.
    for (auto level = Ladder.rbegin(); level != Ladder.rend(); ++level)
        if (level->points <= points)
            return *level;
    // Reached only with negative points, since the first level asks for 0.
    return Ladder.front();
}

}

int64_t VipBonus(const EconomyAccount& held, VipBenefit benefit, int64_t amount)
{
    const VipLevel& level = LevelOf(held.vipPoints);
    const int percent = benefit == VipBenefit::Daily ? level.daily : level.wheel;
    // Multiplying before dividing keeps small percentages from vanishing; the fraction is dropped,
    // so 5% of 50 gives 2.
    return amount * percent / 100;
}

json VipSections(const Account& account, ServerState& state)
{
    json levels = json::array();
    for (size_t i = 0; i < Ladder.size(); ++i) {
        const VipLevel& level = Ladder[i];
        json entry = { { "id", level.id }, { "name", level.name }, { "tier", level.id }, { "points", level.points },
            { "is_max", i + 1 == Ladder.size() }, { "purchase_reward", level.purchase }, { "lucky_wheel_reward", level.wheel },
            { "daily_reward", level.daily } };
        // The top level has no successor, so its entry carries no next_points.
        if (i + 1 < Ladder.size())
            entry["next_points"] = Ladder[i + 1].points;
        levels.push_back(std::move(entry));
    }
    return { { "vip_levels", levels }, { "vip_points", EconomyFor(state).Of(account.id).vipPoints } };
}

}
