#include "SignInStartup.h"

#include "account/LoginView.h"
#include "account/SettingsView.h"
#include "lobby/LobbyManager.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "foundation/SystemsTemplate.h"
#include "net/UserActionDispatcher.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

class TableTutorialLauncher final : public TutorialLauncher {
public:
    void StartTutorial() override
    {
        auto* tutorial = TutorialManager::Instance();
        auto* game = GameManager::Instance();
        if (!tutorial || !game)
            return;
        tutorial->StartTutorial();
        if (auto* lobby = LobbyManager::Instance())
            lobby->PrepareTutorial();
        game->StartTutorial();
    }
};

}

void AddSignInToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<UserActionDispatcher>(); });
}

void AddSignInScreens(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(LoginView::Create(&pageCanvas));
    navigator.SetStartingViewKey(ViewKey::Login);
}

void AddAccountScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildSettingsView(&popupCanvas));
}

void InstallAccountScreenAnswers() { TutorialLauncherSeam.Install(std::make_shared<TableTutorialLauncher>()); }

}
