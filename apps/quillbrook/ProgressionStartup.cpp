/*
 * Connects the progression and social managers to the rest of the client and supplies their
 * screens with sample data. The systems part creates the dispatchers and managers, the seams
 * receive adapters over them, and the screens are registered with the navigator.
 * ShowProgressionSample picks the sample for a key, passes it to the managers as JSON shaped like
 * server data, and then opens the screen. The sample functions use the manager instances without a
 * check, so these must be available by then.
 */
#include "ProgressionStartup.h"

#include "account/UserManager.h"
#include "foundation/DateExtensions.h"
#include "foundation/SystemsTemplate.h"
#include "progression/ChallengeActionDispatcher.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeScreens.h"
#include "progression/FriendManager.h"
#include "progression/FriendScreens.h"
#include "progression/GameRequestView.h"
#include "progression/InboxActionDispatcher.h"
#include "progression/InboxManager.h"
#include "progression/InboxView.h"
#include "progression/LeagueActionDispatcher.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueScreens.h"
#include "progression/LobbyLeagueAnswer.h"
#include "progression/LobbySocialStatesAnswer.h"
#include "progression/LevelManager.h"
#include "progression/LevelScreens.h"
#include "progression/ProgressionAnswers.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

using Json = nlohmann::json;

// A ladder of twelve levels with the player on the fifth, two rewards waiting.
void SampleLevels()
{
    Json levels = Json::array();
    // Level id runs from 100 * (id - 1) * id / 2 to 100 * id * (id + 1) / 2, so each level begins
    // where the one before ends: level 4 covers 600 to 1000 and level 5 covers 1000 to 1500.
    // Levels 5 and 10 give 2 keys, the rest 250 * id chips.
    for (int id = 1; id <= 12; ++id)
        levels.push_back({ { "id", id }, { "reward_type", id % 5 == 0 ? "key" : "chip" }, { "reward", id % 5 == 0 ? 2 : 250 * id },
            { "min_xp", 100 * (id - 1) * id / 2 }, { "next_xp", 100 * id * (id + 1) / 2 } });
    // The waiting rewards repeat the ladder's own amounts, 250 * 3 = 750 and 250 * 4 = 1000, and
    // must change with that formula.
    Json rewards = Json::array({ { { "reward_type", "chip" }, { "reward", 750 }, { "level_id", 3 } },
        { { "reward_type", "chip" }, { "reward", 1000 }, { "level_id", 4 } } });
    LevelManager::Instance()->UpdateLevels({ { "levels", levels }, { "rewards", rewards } });
    // 1200 lies between 1000 and 1500, which puts the player 200 points into the 500 of level 5.
    UserManager::Instance()->SetXp(1200);
}

// Chips grow with the id and odd ids add one token: challenge 3 gives 7500 chips and a token,
// challenge 4 gives 10000 and none. Weekly is simply the opposite of daily, so a challenge is
// never both.
Json SampleChallenge(int id, const char* scenario, int64_t goal, int64_t progress, int64_t bet, bool daily, bool completed)
{
    return { { "id", id }, { "scenario", scenario }, { "current_progress", progress }, { "goal", goal }, { "bet", bet },
        { "reward_chips", 2500 * id }, { "reward_tokens", id % 2 }, { "reward_challenge_points", 5 }, { "is_completed", completed },
        { "is_daily", daily }, { "is_weekly", !daily }, { "expires_in", 3600000 } };
}

void SampleFriends()
{
    auto friendJson = [](int id, const char* name, int64_t chips, const char* lastOnline) {
        return Json { { "pl_id", id }, { "name", name }, { "avatar_id", id % 6 }, { "chips", chips }, { "last_online_at", lastOnline },
            { "ig", 0 } };
    };
    auto* friends = FriendManager::Instance();
    Json lists = Json::object();
    lists["online"] = Json::array({ friendJson(2001, "Mabel", 125000, "2026-12-27 20:00:00.0"),
        friendJson(2002, "Otto", 48000, "2026-12-27 21:30:00.0") });
    lists["offline"] = Json::array();
    lists["offline"].push_back(friendJson(2003, "Rosalind", 9800, "2026-12-20 08:15:00.0"));
    // The lists go in before the status updates, which refer to players 2001 and 2002 from the
    // online list.
    friends->Authorized(lists, Json::array());
    friends->FriendStatusUpdated(2001, 3, 2, 125000, 17, 2500);
    friends->FriendStatusUpdated(2002, 1, 0, 48000, -1, 0);
    friends->SetFriendRequests({ FriendRequestData::FromJson({ { "id", 31 }, { "from_pl_id", 2010 }, { "from_avatar_id", 2 }, { "from_name", "Jasper" } }) });
    // The times are taken from the manager's own clock, so the games stay 600 and 7200 seconds old
    // whenever the sample is opened.
    const int64_t now = friends->UnixNow();
    friends->SetRecentlyPlayedPlayers(nullptr);
    // Player 2003 is also in the offline friends, while 2011 is in neither list, so the sample
    // covers a friend and a stranger.
    Json played = Json::array({ { { "pl_id", 2003 }, { "name", "Rosalind" }, { "avatar_id", 3 }, { "played_at_ts", now - 600 } },
        { { "pl_id", 2011 }, { "name", "Imogen" }, { "avatar_id", 4 }, { "played_at_ts", now - 7200 } } });
    friends->SetRecentlyPlayedPlayers(&played);
}

void SampleInbox()
{
    auto letter = [](int id, const char* title, const char* content, const char* createdAt) {
        return Json { { "id", id }, { "title", title }, { "content", content }, { "created_at", createdAt } };
    };
    Json inbox = Json::array({ letter(1, "Welcome to Quillbrook", "Pull up a chair: your first games are on the house.", "2026-12-20 09:00:00") });
    Json read = letter(2, "Your weekly league", "Finish a game this week to enter the league.", "2026-12-22 18:30:00");
    // Of the two personal letters just this one gets a read_at, which leaves one unread and one
    // read.
    read["read_at"] = "2026-12-23 10:00:00";
    inbox.push_back(read);
    InboxManager::Instance()->Init(inbox,
        Json::array({ letter(101, "Holiday tables", "Bigger chip rewards all week!", "2026-12-24 10:00:00") }));
}

// A week in Silver I: the player fourth of ten, last week's promotion from Silver II unread.
void SampleLeague()
{
    auto division = [](int id, int tier, const char* label, int subLevel, const char* badge) {
        Json division = { { "id", id }, { "tier", tier }, { "label", label }, { "sub_level", subLevel }, { "badge_asset", badge },
            { "is_instant_promotable", true }, { "reward_tokens", 2 * tier }, { "capacity", 10 } };
        // The top tier has no promotion fields and the bottom tier no demotion fields: tier 6
        // lacks the first group, tier 1 the second, and tiers 2 to 5 carry both. Code reading a
        // division must therefore accept their absence.
        if (tier < 6)
            division.update({ { "promote_tier", tier + 1 }, { "promote_chips", 40000 * tier }, { "promote_region", 3 } });
        if (tier > 1)
            division.update({ { "demote_tier", tier - 1 }, { "demote_region", 3 } });
        return division;
    };
    // The sub-level counts down as the tier goes up, so "Silver" 2 is tier 3 and "Silver" 1 is
    // tier 4. The array is in tier order, which the index used for the player's division depends
    // on.
    Json divisions = Json::array({ division(101, 1, "Bronze", 2, "league_bronze"), division(102, 2, "Bronze", 1, "league_bronze"),
        division(103, 3, "Silver", 2, "league_silver"), division(104, 4, "Silver", 1, "league_silver"),
        division(105, 5, "Gold", 2, "league_gold"), division(106, 6, "Gold", 1, "league_gold") });
    // The signed-in player's own id goes into the list, so that the row can be recognised as
    // theirs; it has to be set before this runs.
    const int me = UserManager::Instance()->ProfileId;
    const char* names[] { "Cordelia", "Horatio", "Marigold", "", "Percival", "Isadora", "Quentin", "Eudora", "Leopold", "Winifred" };
    const int64_t scores[] { 11250, 9800, 8400, 7500, 6050, 5200, 3900, 2750, 1200, 450 };
    Json list = Json::array();
    // Row 3 is the player, with rank 4 and score 7500; the empty entry in names only keeps the
    // other names in step with their scores. The remaining rows take ids 9000 + i, and ids are
    // written as strings.
    for (int i = 0; i < 10; ++i)
        list.push_back({ { "pl_id", std::to_string(i == 3 ? me : 9000 + i) }, { "score", scores[i] }, { "rank", i + 1 },
            { "name", i == 3 ? "You" : names[i] }, { "avatar_id", i % 6 } });
    // The end is counted from the present, 2 days, 5 hours and 17 minutes ahead, so the sample
    // week is never already over. The added ".0" gives the text the same fraction as the friends'
    // times.
    const std::string weekEnd = DateExtensions::ToDateTimeText(LeagueManager::LocalNow() + std::chrono::hours(2 * 24 + 5)
        + std::chrono::minutes(17)) + ".0";
    Json progress = { { "week_ends_at", weekEnd }, { "not_attempted", false }, { "division", divisions[3] }, { "list", list } };
    // The result agrees with the divisions above: prev_tier 3 is "Silver" 2, whose reward is 2 * 3
    // = 6 tokens, and next_tier 4 is the division the player is now in.
    Json result = { { "id", 7 }, { "reward_tokens", 6 }, { "rank", 2 }, { "next_tier", 4 }, { "prev_tier", 3 }, { "score", 9650 } };
    LeagueManager::Instance()->Authorized({ { "divisions", divisions }, { "league_progress", progress }, { "prev_league_result", result } });
}

void SampleChallenges()
{
    // Challenge 2 is the finished one, with progress 2 of 2 and its flag set. The flag is passed
    // separately from the progress, so the two have to be kept in agreement by hand.
    const Json daily = Json::array({ SampleChallenge(1, "Win {g} games", 3, 1, 0, true, false),
        SampleChallenge(2, "Knock {g} times", 2, 2, 0, true, true), SampleChallenge(3, "Play {g} games", 5, 2, 1000, true, false) });
    const Json weekly = Json::array({ SampleChallenge(4, "Win {g} games", 20, 7, 0, false, false),
        SampleChallenge(5, "Score {g} points", 1500, 640, 2500, false, false) });
    ChallengeManager::Instance()->Authorized(
        { { "daily", daily }, { "weekly", weekly }, { "daily_refreshes_in", 5 * 3600000 }, { "weekly_refreshes_in", 3 * 86400000LL } });
}

}

void AddProgressionToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<ChallengeActionDispatcher>();
        systems.AddComponent<InboxActionDispatcher>();
        systems.AddComponent<LeagueActionDispatcher>();
        // The returned references are not needed; the calls make sure that the managers exist once
        // the systems part has run.
        LevelManager::Instance();
        ChallengeManager::Instance();
        FriendManager::Instance();
        InboxManager::Instance();
        LeagueManager::Instance();
    });
}

void InstallProgressionAnswers()
{
    LevelLadderSeam.Install(std::make_shared<LevelManagerLadder>());
    LobbyLevelProgressSeam.Install(std::make_shared<LevelManagerLobbyProgress>());
    ProgressionRepliesSeam.Install(std::make_shared<ProgressionRepliesAnswer>());
    RecentlyPlayedSeam.Install(std::make_shared<FriendManagerRecentlyPlayed>());
    LobbyLeagueSeam.Install(std::make_shared<LobbyLeagueAnswer>());
    LobbySocialStatesSeam.Install(std::make_shared<LobbySocialStatesAnswer>());
}

void AddProgressionScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildXpView(&popupCanvas));
    navigator.AddView(BuildLevelUpView(&popupCanvas));
    navigator.AddView(BuildChallengesView(&popupCanvas));
    navigator.AddView(BuildFriendsView(&popupCanvas));
    navigator.AddView(BuildFriendRequestView(&popupCanvas));
    navigator.AddView(BuildGameRequestView(&popupCanvas));
    navigator.AddView(BuildInboxView(&popupCanvas));
    navigator.AddView(BuildLeagueResultView(&popupCanvas));
    navigator.AddView(BuildLeagueSummaryView(&popupCanvas));
    navigator.AddView(BuildLeagueLeaderboardView(&popupCanvas));
    navigator.AddView(BuildWelcomeToLeaguesView(&popupCanvas));
}

}

namespace qb {

// Fills the managers before calling Show, so the screen has its data on opening. A key without a
// case changes nothing and returns false.
bool ShowProgressionSample(ViewManager& navigator, ViewKey key)
{
    switch (key) {
    case ViewKey::Xp: SampleLevels(); navigator.Show(key); return true;
    case ViewKey::LevelUp:
        SampleLevels();
        // The level is read after SampleLevels has set the ladder and the experience, because the
        // screen takes it as its argument.
        navigator.Show(key, UserManager::Instance()->CurrentLevel());
        return true;
    case ViewKey::Challenges: SampleChallenges(); navigator.Show(key); return true;
    case ViewKey::Friends: SampleFriends(); navigator.Show(key); return true;
    case ViewKey::Inbox: SampleInbox(); navigator.Show(key); return true;
    // The four league screens share one sample, since it carries the divisions, the current week
    // and the previous result together.
    case ViewKey::LeagueResult:
    case ViewKey::LeagueSummary:
    case ViewKey::LeagueLeaderboard:
    case ViewKey::WelcomeToLeagues: SampleLeague(); navigator.Show(key); return true;
    // The two request screens get their record as the argument of Show, so no manager is filled
    // for them. This request is the same one that SampleFriends lists.
    case ViewKey::FriendRequest:
        navigator.Show(key, FriendRequestData::FromJson({ { "id", 31 }, { "from_pl_id", 2010 }, { "from_avatar_id", 2 }, { "from_name", "Jasper" } }));
        return true;
    case ViewKey::GameRequest:
        navigator.Show(key, GameRequestData::FromJson({ { "id", 3004 }, { "inv_pl_id", 2001 }, { "inv_name", "Mabel" }, { "inv_avatar_id", 1 }, { "cost", 2500 } }));
        return true;
    default: return false;
    }
}

}
