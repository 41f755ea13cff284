#include "net/AccountMessages.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "protocol/ServerCommands.h"
#include "ui/ViewManager.h"

#include <functional>
#include <map>
#include <string>

namespace qb {

namespace {

using Json = nlohmann::json;

void HandleSettings(const Json& message)
{
    if (!Helpers::IsSuccess(message))
        return;
    AccountChangesSeam->SettingsSaved(JsonExtensions::GetInt(message, "s"));
}

// The player is told what the server answered: only a success says the account is gone.
void HandleAccountDeleted(const Json& message)
{
    auto* views = ViewManager::Instance();
    if (!views)
        return;
    if (Helpers::IsSuccess(message)) {
        views->AlertUnclosable("Account Deleted", "Your account has been deleted successfully.", "Exit App",
            [] { engine::Application::RequestQuit(); });
        return;
    }
    engine::Debug::LogError("Account deletion refused, result = " + std::to_string(Helpers::GetResult(message)));
    views->Alert("Account Not Deleted",
        "The server could not delete your account (error code " + std::to_string(Helpers::GetResult(message))
            + "). Nothing was removed; please try again later.",
        "OK");
}

const std::map<std::string_view, std::function<void(const Json&)>>& Handlers()
{
    static const std::map<std::string_view, std::function<void(const Json&)>> handlers {
        { ServerCommands::UserUpdateSettings, HandleSettings },
        { ServerCommands::UserDeleteAccount, HandleAccountDeleted },
    };
    return handlers;
}

}

bool HandleAccountMessage(std::string_view code, const Json& message)
{
    const auto found = Handlers().find(code);
    if (found == Handlers().end())
        return false;
    try {
        found->second(message);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Message " + std::string(code) + " could not be read: " + error.what());
    }
    return true;
}

}
