#include "SignInStartup.h"

#include "account/LoginView.h"
#include "foundation/SystemsTemplate.h"
#include "net/UserActionDispatcher.h"
#include "ui/ViewManager.h"

namespace qb {

void AddSignInToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<UserActionDispatcher>(); });
}

void AddSignInScreens(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(LoginView::Create(&pageCanvas));
    navigator.SetStartingViewKey(ViewKey::Login);
}

}
