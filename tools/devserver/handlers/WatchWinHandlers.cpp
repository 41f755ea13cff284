// Watch and win: a ladder of rewarded adverts, one prize a step, renewed some hours
// after its last step.
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

#include <array>

namespace devserver {

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int LadderDone = 80008001;
constexpr auto RenewalTime = std::chrono::hours(6);

struct Step {
    const char* type;
    int amount;
};

// The order is the order of play: watchWinStep indexes this array, and its length decides which
// step completes the ladder.
constexpr std::array<Step, 4> Steps { { { "chip", 1000 }, { "chip", 2500 }, { "gem", 2 }, { "chip", 5000 } } };

Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

// The index must be below Steps.size(). The id and the unit name count from 1 while index counts
// from 0, so the gem step is id 3, index 2.
json StepJson(size_t index)
{
    const std::string unit = "devserver-watch-win-" + std::to_string(index + 1);
    return { { "id", static_cast<int>(index) + 1 }, { "index", static_cast<int>(index) }, { "reward_amount", Steps[index].amount },
        { "reward_type", Steps[index].type }, { "android_ad_id", unit }, { "ios_ad_id", unit } };
}

// A ladder completed long enough ago starts again.
void Renew(EconomyAccount& held)
{
    // watchWinRenewsAt doubles as the completion mark: it is set only while a finished ladder
    // waits. Clearing it together with the step opens the ladder again at step 0.
    if (held.watchWinRenewsAt && Clock::now() >= *held.watchWinRenewsAt) {
        held.watchWinStep = 0;
        held.watchWinRenewsAt.reset();
    }
}

// "us_40": the advert of the current step was watched: its prize, and the next step.
void AdvertWatched(HandlerContext& context, const json&)
{
    Account* account = SignedIn(context);
    EconomyAccount* held = account ? &EconomyFor(context.state).Of(account->id) : nullptr;
    // Renewal comes before the check below, otherwise a ladder whose wait has just run out would
    // still be refused.
    if (held)
        Renew(*held);
    if (!held || held->watchWinRenewsAt) {
        context.Reply({ { "_c", "us_40" }, { "result", LadderDone } });
        return;
    }
    // Stays within Steps, because the step advances only when another one follows and the last
    // step closes the ladder instead.
    const size_t index = static_cast<size_t>(held->watchWinStep);
    json reply = { { "_c", "us_40" }, { "result", 0 }, { "completed_step", StepJson(index) } };
    if (std::string(Steps[index].type) == "gem")
        account->gems += Steps[index].amount;
    else
        account->chips += Steps[index].amount;
    // After the last step the index stays at 3 and the renewal time blocks further prizes; Renew
    // later sets it back to 0. Earlier steps just advance, so finishing index 0 replies with
    // next_step_index 1.
    if (index + 1 == Steps.size()) {
        held->watchWinRenewsAt = Clock::now() + RenewalTime;
        reply["is_completed"] = true;
    } else {
        held->watchWinStep = static_cast<int>(index) + 1;
        reply["next_step_index"] = held->watchWinStep;
    }
    context.Reply(std::move(reply));
    // Both balances are sent whichever prize was paid, after the reply that names the completed
    // step.
    context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
    context.Reply({ { "_c", "us_5" }, { "gems", account->gems } });
}

}

json WatchWinSection(const Account& account, ServerState& state)
{
    EconomyAccount& held = EconomyFor(state).Of(account.id);
    // Reading the section can change the account: once the six hours are over, it must show step 0
    // and is_completed false even if no advert has been watched since.
    Renew(held);
    // Without a renewal time nothing is pending, and renews_in is 0.
    const auto left = held.watchWinRenewsAt ? *held.watchWinRenewsAt - Clock::now() : Clock::duration::zero();
    json list = json::array();
    for (size_t i = 0; i < Steps.size(); ++i)
        list.push_back(StepJson(i));
    return { { "progress", { { "id", account.id }, { "current_step_index", held.watchWinStep },
                               { "renews_in", std::chrono::duration_cast<std::chrono::milliseconds>(left).count() },
                               { "is_completed", held.watchWinRenewsAt.has_value() } } },
        { "list", list } };
}

void RegisterWatchWinHandlers(HandlerRegistry& registry) { registry.Add("us_40", AdvertWatched); }

}
