#include "foundation/Bootstrapper.h"

#include "foundation/AdsManager.h"
#include "foundation/LocaleManager.h"
#include "foundation/NotificationManager.h"
#include "foundation/StorageManager.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Resources.h"

namespace qb {

namespace {

constexpr int StartupFrameRate = 60;

void RunSteps(const std::vector<StartupStep>& steps)
{
    // A failing step stops the rest of its hook: later managers may rely on earlier ones.
    for (const auto& step : steps)
        step.run();
}

}

// Before the first scene, in this order: AdsManager, StorageManager, LocaleManager.
const std::vector<StartupStep>& Bootstrapper::ManagerSteps()
{
    static const std::vector<StartupStep> steps {
        { "AdsManager", [] { AdsManager::Instance()->Init(); } },
        { "StorageManager", [] { StorageManager::Instance()->Init(); } },
        { "LocaleManager", [] { LocaleManager::Instance()->Init(); } },
    };
    return steps;
}

// After the first scene: NotificationManager.
const std::vector<StartupStep>& AfterSceneLoader::ManagerSteps()
{
    static const std::vector<StartupStep> steps {
        { "NotificationManager", [] { NotificationManager::Instance()->Init(); } },
    };
    return steps;
}

void Bootstrapper::Execute()
{
    if (auto* systems = engine::Resources::Instantiate("Systems"))
        engine::DontDestroyOnLoad(systems);
    engine::Application::SetTargetFrameRate(StartupFrameRate);
    RunSteps(ManagerSteps());
}

void AfterSceneLoader::Execute() { RunSteps(ManagerSteps()); }

}
