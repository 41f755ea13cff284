#pragma once

#include "account/TestAccounts.h"
#include "engine/Component.h"
#include "engine/Event.h"

#include <array>

namespace engine {
class Button;
class GameObject;
}

namespace qb {

// A development build's shortcut on the login screen: each button signs in again as one
// of the testers' social-network accounts.
class LoginTestUserSelector final : public engine::Component {
public:
    std::array<engine::Button*, TestAccounts.size()> buttons {};

    // Ends the current session and connects again as the given tester.
    static void SignInAs(int testerId);

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    engine::SubscriptionSet _listeners;
};

// One button per tester in a column under parent, from the top of the area down.
LoginTestUserSelector* BuildLoginTestUserSelector(engine::GameObject* parent);

}
