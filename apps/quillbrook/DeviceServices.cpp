#include "DeviceServices.h"

#include "account/UserManager.h"
#include "foundation/AdsManager.h"
#include "foundation/EventManager.h"
#include "foundation/SystemsTemplate.h"
#include "platform/LocalAdvertNetwork.h"
#include "table/model/TutorialManager.h"

namespace qb {

namespace {

class AccountAdvertAudience final : public AdvertAudience {
public:
    bool IsTestUser() const override
    {
        auto* user = UserManager::Instance();
        return user && user->IsTestUser;
    }
};

class TableTutorialHistory final : public TutorialHistory {
public:
    bool IsTutorialCompletedBefore() const override
    {
        auto* tutorial = TutorialManager::Instance();
        return tutorial && tutorial->IsTutorialCompletedBefore();
    }
};

// Crash reporting starts with the client, so that the first sign-in already names the player.
void AddCrashReportsToSystems()
{
    static bool added = false;
    if (std::exchange(added, true))
        return;
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<ErrorManager>(); });
}

}

void WireDeviceServices()
{
    AddCrashReportsToSystems();
    auto adverts = std::make_shared<platform::LocalAdvertNetwork>();
    adverts->SetShowsPlaceholder(true);
    platform::AdvertNetwork::Install(adverts);
    AdvertAudienceSeam.Install(std::make_shared<AccountAdvertAudience>());
    TutorialHistorySeam.Install(std::make_shared<TableTutorialHistory>());
}

}
