// The progression family: experience levels and their rewards.
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Progression.h"

namespace devserver {

using nlohmann::json;

namespace {

Progression& ProgressionOf(ServerState& state)
{
    if (!state.progression)
        state.progression = std::make_shared<Progression>();
    return *state.progression;
}

// "le_2": the unclaimed level rewards.
void UnclaimedLevelRewards(HandlerContext& context, const json&)
{
    auto& progression = ProgressionOf(context.state);
    context.Reply({ { "_c", "le_2" }, { "rewards", progression.UnclaimedJson(context.session.profileId) } });
}

// "le_1": grants every unclaimed level reward; chips go to the balance, which follows.
void ClaimLevelRewards(HandlerContext& context, const json&)
{
    auto& progression = ProgressionOf(context.state);
    auto& player = progression.Of(context.session.profileId);
    Account* account = context.state.accounts.Find(context.session.profileId);
    json granted = progression.UnclaimedJson(context.session.profileId);
    for (const auto& reward : granted) {
        if (reward["reward_type"] == "chip" && account)
            account->chips += reward["reward"].get<int64_t>();
        else if (reward["reward_type"] == "key")
            player.keys += reward["reward"].get<int64_t>();
    }
    player.unclaimedLevels.clear();
    context.Reply({ { "_c", "le_1" }, { "rewards", std::move(granted) } });
    if (account)
        context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
}

// Every progression handler needs a signed-in player.
Handler SignedIn(Handler handler)
{
    return [handler](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            handler(context, request);
    };
}

}

nlohmann::json ProgressionSections(const Account& account, ServerState& state)
{
    auto& progression = ProgressionOf(state);
    return { { "xp", progression.Of(account.id).xp }, { "levels", progression.LevelsSection(account.id) } };
}

void GameFinished(HandlerContext& context, bool won)
{
    auto& progression = ProgressionOf(context.state);
    const int profileId = context.session.profileId;
    progression.AddXp(profileId, won ? Progression::XpForWin : Progression::XpForLoss);
    context.Reply({ { "_c", "us_9" }, { "xp", progression.Of(profileId).xp } });
}

void RegisterProgressionHandlers(HandlerRegistry& registry)
{
    registry.Add("le_1", SignedIn(ClaimLevelRewards));
    registry.Add("le_2", SignedIn(UnclaimedLevelRewards));
}

}
