#include "Wiring.h"

#include "ConnectionStartup.h"
#include "DeviceServices.h"
#include "SignInStartup.h"
#include "SoundStartup.h"
#include "StandardScreens.h"
#include "TableStartup.h"
#include "account/AccountHooks.h"
#include "account/UserSettingsSwitches.h"
#include "foundation/SystemsTemplate.h"
#include "foundation/TutorialMode.h"
#include "net/SessionHooks.h"
#include "table/model/TableAnswers.h"

namespace qb {

void WireClient()
{
    AddConnectionToSystems();
    AddSignInToSystems();
    AddTableToSystems();
    AddSoundToSystems();
    RegisterSystemsTemplate();

    SessionHooks::Install(std::make_unique<AccountSessionHooks>());
    InstallAccountReceivers();
    InstallScreenProviders();
    TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());
    AccountSettingsSeam.Install(std::make_shared<UserSettingsSwitches>());
    WireDeviceServices();
}

}
