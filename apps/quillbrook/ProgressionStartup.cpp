#include "ProgressionStartup.h"

#include "account/UserManager.h"
#include "foundation/SystemsTemplate.h"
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

}

void AddProgressionToSystems()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddSystemsPart([](engine::GameObject&) { LevelManager::Instance(); });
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
    default: return false;
    }
}

}
