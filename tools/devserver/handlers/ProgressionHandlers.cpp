// The progression family: experience levels and their rewards, challenges.
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/League.h"
#include "devserver/handlers/Progression.h"

namespace devserver {

using nlohmann::json;

namespace {

// The object is made by whichever handler needs it first and then kept in the server state, so all
// later calls share one ladder and one set of players.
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
    // This is the record that UnclaimedJson reads, so clearing its level list below also empties
    // what the next claim would find.
    auto& player = progression.Of(context.session.profileId);
    Account* account = context.state.accounts.Find(context.session.profileId);
    // The rewards are written out as JSON before the list is cleared, because both the payment
    // loop and the reply still need them.
    json granted = progression.UnclaimedJson(context.session.profileId);
    for (const auto& reward : granted) {
        // Keys are kept in the progression record and chips in the account, so the two kinds of
        // reward are paid into different objects.
        if (reward["reward_type"] == "chip" && account)
            account->chips += reward["reward"].get<int64_t>();
        else if (reward["reward_type"] == "key")
            player.keys += reward["reward"].get<int64_t>();
    }
    // Clearing the list is what stops the same levels from being paid again; a second claim
    // replies with an empty array.
    player.unclaimedLevels.clear();
    context.Reply({ { "_c", "le_1" }, { "rewards", std::move(granted) } });
    if (account)
        context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
}

// "cha_2": pays a completed challenge.
void ClaimChallenge(HandlerContext& context, const json& request)
{
    // A missing id becomes 0, which matches no challenge since ids start at 1, so it ends in
    // result 1.
    const int id = request.value("id", 0);
    // Claim has already removed the challenge and credited its tokens and points when it returns,
    // so only the chips remain to be paid here.
    auto claimed = ProgressionOf(context.state).Claim(context.session.profileId, id);
    Account* account = context.state.accounts.Find(context.session.profileId);
    if (!claimed || !account) {
        context.Reply({ { "_c", "cha_2" }, { "result", 1 }, { "id", id } });
        return;
    }
    account->chips += claimed->rewardChips;
    context.Reply({ { "_c", "cha_2" }, { "result", 0 }, { "id", id },
        { "reward", { { "chip", claimed->rewardChips }, { "token", claimed->rewardTokens }, { "cp", claimed->rewardPoints } } } });
}

// "us_3": the chip balance.
void RefreshChips(HandlerContext& context, const json&)
{
    if (const Account* account = context.state.accounts.Find(context.session.profileId))
        context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
}

// Every progression handler needs a signed-in player.
Handler SignedIn(Handler handler)
{
    // The wrapper holds its own copy of the handler, since it outlives this call. A request from a
    // session that is not authorized is dropped without a reply.
    return [handler](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            handler(context, request);
    };
}

}

nlohmann::json ProgressionSections(const Account& account, ServerState& state)
{
    auto& progression = ProgressionOf(state);
    // The league entry takes its name from the account, so the current username is written before
    // the league section is built below.
    LeagueOf(state).Of(account.id).name = account.username;
    return { { "xp", progression.Of(account.id).xp }, { "levels", progression.LevelsSection(account.id) },
        { "challenges", progression.ChallengesSection(account.id) }, { "leagues", LeagueOf(state).Section(account.id) } };
}

void GameFinished(HandlerContext& context, int profileId, bool won)
{
    auto& progression = ProgressionOf(context.state);
    if (Account* account = context.state.accounts.Find(profileId)) {
        ++account->played;
        account->won += won ? 1 : 0;
    }
    // A win is worth 60 XP and a loss 25, so even a lost game can reach a new level. This runs for
    // the profile id given, whether or not an account was found above.
    progression.AddXp(profileId, won ? Progression::XpForWin : Progression::XpForLoss);
    LeagueOf(context.state).AddGame(profileId, won);
    // The caller hears it in its replies; the other player at its table as a push.
    const auto tell = [&context, profileId](json message) {
        // The test is made per message, so one call serves either player: the profile of the
        // current session gets replies and a different profile gets the same messages through
        // SendTo.
        if (profileId == context.session.profileId)
            context.Reply(std::move(message));
        else
            context.SendTo(profileId, std::move(message));
    };
    // Sent after AddXp so that it carries the new total, and ahead of the challenge messages.
    tell({ { "_c", "us_9" }, { "xp", progression.Of(profileId).xp } });
    // CountGame both advances the challenges and returns copies of those that moved, so it must
    // run once per game. A challenge that has just reached its goal is still reported, with
    // is_completed true.
    for (const auto& challenge : progression.CountGame(profileId, won))
        tell({ { "_c", "cha_1" }, { "amount", 1 }, { "challenge", challenge.ToJson() } });
}

// The key given to Add is the same command name that the handler puts in the "_c" field of its
// reply.
void RegisterProgressionHandlers(HandlerRegistry& registry)
{
    registry.Add("le_1", SignedIn(ClaimLevelRewards));
    registry.Add("le_2", SignedIn(UnclaimedLevelRewards));
    registry.Add("cha_2", SignedIn(ClaimChallenge));
    registry.Add("us_3", SignedIn(RefreshChips));
}

}
