#include "Wiring.h"

#include "ConnectionStartup.h"
#include "DeviceServices.h"
#include "EconomyStartup.h"
#include "EndingStartup.h"
#include "LobbyStartup.h"
#include "ProgressionStartup.h"
#include "SignInStartup.h"
#include "SoundStartup.h"
#include "StandardScreens.h"
#include "TableStartup.h"
#include "account/AccountAnswers.h"
#include "account/UserSettingsSwitches.h"
#include "foundation/SystemsTemplate.h"
#include "net/ConnectionScreens.h"
#include "table/model/TableAnswers.h"

namespace qb {

void WireClient()
{
    AddConnectionToSystems();
    AddSignInToSystems();
    AddTableToSystems();
    AddEndingToSystems();
    AddLobbyToSystems();
    AddProgressionToSystems();
    AddEconomyToSystems();
    AddSoundToSystems();
    RegisterSystemsTemplate();

    // The account answers the connection, the sign-in replies, the navigator and the widgets.
    AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
    AccountRepliesSeam.Install(std::make_shared<AccountRepliesAnswer>());
    NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
    PlayerPicturesSeam.Install(std::make_shared<AccountPlayerPictures>());
    PictureDownloadsSeam.Install(std::make_shared<SocialPictureDownloads>());
    AccountChangesSeam.Install(std::make_shared<AccountChangesAnswer>());
    InstallAccountScreenAnswers();
    GemBalanceSeam.Install(std::make_shared<AccountGemBalance>());
    AccountSettingsSeam.Install(std::make_shared<UserSettingsSwitches>());

    // The table model answers the connection and the sign-in replies; its tutorial, the widgets.
    TableResetSeam.Install(std::make_shared<TableModelReset>());
    TableRepliesSeam.Install(std::make_shared<TableModelReplies>());
    TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());

    // The advert network, and the account's answer to the advert manager.
    WireDeviceServices();

    // The navigator opens the connection's screens.
    ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());

    // The features above the lobby answer it.
    InstallLobbyNeighbours();

    // The progression layer answers the account's level questions and the social messages.
    InstallProgressionAnswers();
    // The shop answers the navigator; the local store asks before it takes a payment.
    InstallEconomyAnswers();
    // The lobby answers the table page.
    InstallTableNeighbours();
}

}
