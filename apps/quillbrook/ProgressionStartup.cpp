#include "ProgressionStartup.h"

#include "account/UserManager.h"
#include "foundation/SystemsTemplate.h"
#include "progression/ChallengeActionDispatcher.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeScreens.h"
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
    for (int id = 1; id <= 12; ++id)
        levels.push_back({ { "id", id }, { "reward_type", id % 5 == 0 ? "key" : "chip" }, { "reward", id % 5 == 0 ? 2 : 250 * id },
            { "min_xp", 100 * (id - 1) * id / 2 }, { "next_xp", 100 * id * (id + 1) / 2 } });
    Json rewards = Json::array({ { { "reward_type", "chip" }, { "reward", 750 }, { "level_id", 3 } },
        { { "reward_type", "chip" }, { "reward", 1000 }, { "level_id", 4 } } });
    LevelManager::Instance()->UpdateLevels({ { "levels", levels }, { "rewards", rewards } });
    UserManager::Instance()->SetXp(1200);
}

Json SampleChallenge(int id, const char* scenario, int64_t goal, int64_t progress, int64_t bet, bool daily, bool completed)
{
    return { { "id", id }, { "scenario", scenario }, { "current_progress", progress }, { "goal", goal }, { "bet", bet },
        { "reward_chips", 2500 * id }, { "reward_tokens", id % 2 }, { "reward_challenge_points", 5 }, { "is_completed", completed },
        { "is_daily", daily }, { "is_weekly", !daily }, { "expires_in", 3600000 } };
}

void SampleChallenges()
{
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
    static bool added = false;
    if (added)
        return;
    added = true;
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<ChallengeActionDispatcher>();
        LevelManager::Instance();
        ChallengeManager::Instance();
    });
}

void InstallProgressionAnswers()
{
    LevelLadderSeam.Install(std::make_shared<LevelManagerLadder>());
    ProgressionRepliesSeam.Install(std::make_shared<ProgressionRepliesAnswer>());
}

void AddProgressionScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildXpView(&popupCanvas));
    navigator.AddView(BuildLevelUpView(&popupCanvas));
    navigator.AddView(BuildChallengesView(&popupCanvas));
}

}

namespace qb {

bool ShowProgressionSample(ViewManager& navigator, ViewKey key)
{
    switch (key) {
    case ViewKey::Xp: SampleLevels(); navigator.Show(key); return true;
    case ViewKey::LevelUp:
        SampleLevels();
        navigator.Show(key, UserManager::Instance()->CurrentLevel());
        return true;
    case ViewKey::Challenges: SampleChallenges(); navigator.Show(key); return true;
    default: return false;
    }
}

}
