#include "Wiring.h"

#include "ConnectionStartup.h"
#include "DeviceServices.h"
#include "SignInStartup.h"
#include "SoundStartup.h"
#include "StandardScreens.h"
#include "TableStartup.h"
#include "account/AccountAnswers.h"
#include "account/UserSettingsSwitches.h"
#include "foundation/SystemsTemplate.h"
#include "foundation/TutorialMode.h"
#include "net/AccountSession.h"
#include "net/ConnectionScreens.h"
#include "net/TableReset.h"
#include "table/model/TableAnswers.h"

namespace qb {

void WireClient()
{
    AddConnectionToSystems();
    AddSignInToSystems();
    AddTableToSystems();
    AddSoundToSystems();
    RegisterSystemsTemplate();

    AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
    ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
    TableResetSeam.Install(std::make_shared<TableModelReset>());
    InstallAccountReceivers();
    NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
    PlayerPicturesSeam.Install(std::make_shared<AccountPlayerPictures>());
    GemBalanceSeam.Install(std::make_shared<AccountGemBalance>());
    TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());
    AccountSettingsSeam.Install(std::make_shared<UserSettingsSwitches>());
    WireDeviceServices();
}

}
