/*
 * Signs in as one of the fixed test accounts and builds the column of buttons that do so. A click
 * drops the current user and connection, plants the account's data in UserManager and
 * LoginManager, and then connects.
 */
#include "account/LoginTestUserSelector.h"

#include "account/FacebookSessionData.h"
#include "account/LoginManager.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "net/NetworkManager.h"
#include "ui/WidgetFactory.h"

#include <string>

namespace qb {

void LoginTestUserSelector::SignInAs(int testerId)
{
    // An index outside TestAccounts is ignored before anything is logged out.
    if (testerId < 0 || testerId >= static_cast<int>(TestAccounts.size()))
        return;
    engine::Debug::Log("Signing in as test user " + std::to_string(testerId));
    // The old user and connection go first, so that the logout cannot wipe the test data set
    // afterwards.
    if (auto* user = UserManager::Instance())
        user->Logout(true);
    if (auto* network = NetworkManager::Instance())
        network->LoggedOut();
    if (auto* user = UserManager::Instance())
        user->PrepareTestUserFacebookData(testerId);
    // The device check and the authorization carry the social session the login manager
    // holds; without one the server would sign this device's guest in instead.
    if (auto* login = LoginManager::Instance()) {
        const auto& account = TestAccounts[static_cast<size_t>(testerId)];
        login->SetCurrentFacebookSessionData(FacebookSessionData { account.FbUid, account.FullName, account.Email, std::nullopt });
    }
    // Connecting comes last, because the sign-in that follows reads the data set above.
    if (auto* network = NetworkManager::Instance())
        network->Connect();
}

void LoginTestUserSelector::OnEnable()
{
    // Empty slots are skipped. The index is captured by value and serves as the tester id.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            _listeners += buttons[i]->OnClick.Subscribe([i] { SignInAs(static_cast<int>(i)); });
}

LoginTestUserSelector* BuildLoginTestUserSelector(engine::GameObject* parent)
{
    using W = WidgetFactory;
    auto* column = engine::RectTransform::CreateObject("Test Users", parent);
    column->Stretch();
    auto* selector = column->Owner()->AddComponent<LoginTestUserSelector>();
    constexpr float RowHeight = 96;
    // Rows are 96 apart and buttons 80 high, leaving gaps of 16: the centres lie at -48, -144 and
    // so on. Object names count from 1, so "Test User 1" is tester 0.
    for (size_t i = 0; i < TestAccounts.size(); ++i) {
        const std::string name = "Test User " + std::to_string(i + 1);
        selector->buttons[i] = W::LabelledButton(name, column->Owner(), { 0.5f, 1 }, { 0, -RowHeight / 2 - RowHeight * static_cast<float>(i) },
            { 520, 80 }, TestAccounts[i].FullName, W::Palette::Neutral);
    }
    return selector;
}

}
