// The league family: the week's progress, cups, last week's result and the welcome; and
// a development code that ends the week at once.
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/League.h"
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

// The week's end reaches every player: the promoted are paid their keys, and the server
// announces it is closing the week, then that it has, then each player's new progress.
void CloseWeek(HandlerContext& context)
{
    auto& league = LeagueOf(context.state);
    for (int profileId : league.EndWeek())
        ProgressionOf(context.state).Of(profileId).keys += league.Of(profileId).result->rewardTokens;
    for (const auto& [profileId, entry] : league.Entries()) {
        context.SendTo(profileId, { { "_c", "lea_5" } });
        context.SendTo(profileId, { { "_c", "lea_5" }, { "is_completed", true } });
        context.SendTo(profileId, { { "_c", "lea_1" }, { "league_progress", league.ProgressJson(profileId) } });
    }
}

// "lea_1": the player's progress this week.
void GetProgress(HandlerContext& context, const json&)
{
    if (LeagueOf(context.state).IsDue(League::Clock::now()))
        CloseWeek(context);
    context.Reply({ { "_c", "lea_1" }, { "league_progress", LeagueOf(context.state).ProgressJson(context.session.profileId) } });
}

// "lea_2": the cups of the player named, or the player's own.
void GetCups(HandlerContext& context, const json& request)
{
    // Only the player's own cups are kept by name here; anyone else has none.
    const Account* account = context.state.accounts.Find(context.session.profileId);
    const std::string name = request.value("username", "");
    const bool own = account && (name.empty() || name == account->username);
    context.Reply({ { "_c", "lea_2" }, { "cups", own ? LeagueOf(context.state).CupsJson(account->id) : json::array() } });
}

// "lea_3": last week's result has been seen.
void ReadResult(HandlerContext& context, const json& request)
{
    const bool read = LeagueOf(context.state).ReadResult(context.session.profileId, request.value("result_id", 0));
    context.Reply({ { "_c", "lea_3" }, { "result", read ? 0 : 1 } });
}

// "lea_4": the welcome has been dismissed.
void DismissWelcome(HandlerContext& context, const json&)
{
    LeagueOf(context.state).Of(context.session.profileId).welcomed = true;
    context.Reply({ { "_c", "lea_4" }, { "result", 0 } });
}

// "dv_3": ends the league week now, for everybody.
void EndWeek(HandlerContext& context, const json&)
{
    CloseWeek(context);
    context.Reply({ { "_c", "dv_3" }, { "result", 0 }, { "week", context.state.league->Week() } });
}

Handler SignedIn(Handler handler)
{
    return [handler](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            handler(context, request);
    };
}

}

League& LeagueOf(ServerState& state)
{
    if (!state.league)
        state.league = std::make_shared<League>();
    return *state.league;
}

void RegisterLeagueHandlers(HandlerRegistry& registry)
{
    registry.Add("lea_1", SignedIn(GetProgress));
    registry.Add("lea_2", SignedIn(GetCups));
    registry.Add("lea_3", SignedIn(ReadResult));
    registry.Add("lea_4", SignedIn(DismissWelcome));
    registry.Add("dv_3", SignedIn(EndWeek));
}

}
