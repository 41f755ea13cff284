#include "SignInStartup.h"

#include "LobbyStandIn.h"
#include "account/AccountHooks.h"
#include "account/LoginView.h"
#include "foundation/SystemsTemplate.h"
#include "net/SessionHooks.h"
#include "net/UserActionDispatcher.h"
#include "ui/ViewManager.h"

namespace qb {

void AddSignInToSystems()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<UserActionDispatcher>(); });
    SessionHooks::Install(std::make_unique<AccountSessionHooks>());
    InstallAccountReceivers();
}

void AddSignInScreens(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(LoginView::Create(&pageCanvas));
    navigator.AddView(LobbyStandIn::Create(&pageCanvas));
    navigator.SetStartingViewKey(ViewKey::Login);
}

}
