// The daily bonus: a week-long streak of chip rewards, one claim a day and one advert bonus.
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int NotReady = 80008001;
constexpr int Amounts[] = { 1000, 1500, 2000, 3000, 4000, 5000, 10000 };
constexpr auto Interval = std::chrono::hours(24);

Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

// The wait is a full 24 hours from the last claim, not a change of calendar day, and it runs on
// the steady clock, so setting the system time doesn't shorten it. An account that has never
// claimed is ready at once.
bool Ready(const EconomyAccount& held) { return !held.dailyClaimed || Clock::now() >= held.dailyClaimedAt + Interval; }

// Days count from 1 and the table from 0: day 7 reads index 6 and pays 10000, and the modulo wraps
// a day 8 back to 1000.
json DayJson(int day) { return { { "day_index", day }, { "reward_amount", Amounts[(day - 1) % 7] }, { "reward_type", "chip" } }; }

// "us_38": today's reward, once a day; the streak moves on a day at every claim.
void ClaimDailyBonus(HandlerContext& context, const json&)
{
    Account* account = SignedIn(context);
    if (!account || !Ready(EconomyFor(context.state).Of(account->id))) {
        context.Reply({ { "_c", "us_38" }, { "result", NotReady } });
        return;
    }
    EconomyAccount& held = EconomyFor(context.state).Of(account->id);
    // The first claim pays the initial day 1, so only later claims move on: 3 becomes 4, and 7
    // becomes 7 % 7 + 1 = 1. A late claim goes on with the streak and doesn't reset it.
    if (held.dailyClaimed)
        held.dailyDay = held.dailyDay % 7 + 1;
    held.dailyClaimed = true;
    held.dailyClaimedAt = Clock::now();
    // Each claim opens the advert bonus again, and ClaimAdBonus closes it once paid.
    held.adBonusClaimed = false;
    // Worked out after the day has moved, so the extra is based on the amount paid now.
    const int64_t vipBonus = VipBonus(held, VipBenefit::Daily, Amounts[held.dailyDay - 1]);
    account->chips += Amounts[held.dailyDay - 1] + vipBonus;
    context.Reply({ { "_c", "us_38" }, { "result", 0 }, { "reward", DayJson(held.dailyDay) }, { "vip_bonus", vipBonus },
        { "user_chips", account->chips } });
}

// "us_43": the advert bonus of the day just claimed: its amount once more.
void ClaimAdBonus(HandlerContext& context, const json&)
{
    Account* account = SignedIn(context);
    EconomyAccount* held = account ? &EconomyFor(context.state).Of(account->id) : nullptr;
    // The advert bonus has no deadline of its own: it stays open until taken, and the next daily
    // claim renews it.
    if (!held || !held->dailyClaimed || held->adBonusClaimed) {
        context.Reply({ { "_c", "us_43" }, { "result", NotReady } });
        return;
    }
    held->adBonusClaimed = true;
    account->chips += Amounts[held->dailyDay - 1];
    context.Reply({ { "_c", "us_43" }, { "result", 0 }, { "user_chips", account->chips }, { "reward", DayJson(held->dailyDay) } });
}

}

json Economy::DailyBonusJson(int profileId)
{
    EconomyAccount& held = Of(profileId);
    const bool ready = Ready(held);
    // When a claim is due this shows the day it would pay, by the same step as ClaimDailyBonus;
    // the two must change together. During the wait it stays on the day last claimed.
    const int day = held.dailyClaimed && ready ? held.dailyDay % 7 + 1 : held.dailyDay;
    const auto left = ready ? Clock::duration::zero() : held.dailyClaimedAt + Interval - Clock::now();
    json rewards = json::array();
    for (int d = 1; d <= 7; ++d)
        rewards.push_back(DayJson(d));
    return { { "rewards", rewards },
        { "progress", { { "next_available_in", std::chrono::duration_cast<std::chrono::milliseconds>(left).count() },
                          { "day_index", day }, { "is_reward_ready", ready },
                          { "is_ad_bonus_collectable", !held.adBonusClaimed } } } };
}

void RegisterDailyBonusHandlers(HandlerRegistry& registry)
{
    registry.Add("us_38", ClaimDailyBonus);
    registry.Add("us_43", ClaimAdBonus);
}

}
