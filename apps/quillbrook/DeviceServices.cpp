#include "DeviceServices.h"

#include "account/UserManager.h"
#include "foundation/AdsManager.h"
#include "platform/LocalAdvertNetwork.h"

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

}

void WireDeviceServices()
{
    auto adverts = std::make_shared<platform::LocalAdvertNetwork>();
    adverts->SetShowsPlaceholder(true);
    platform::AdvertNetwork::Install(adverts);
    AdvertAudienceSeam.Install(std::make_shared<AccountAdvertAudience>());
}

}
