/*
 * Turns account replies and server notices into changes on the account and messages to the player.
 * A table maps each command code to its handler, which reads the fields it needs and passes them
 * to AccountChangesSeam or the view manager. Handlers may throw on a message they cannot read; the
 * entry point catches and logs that. Its return value says whether the code is known, not whether
 * the handling succeeded.
 */
#include "net/AccountMessages.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "protocol/ServerCommands.h"
#include "ui/ViewManager.h"

#include <functional>
#include <map>
#include <stdexcept>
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
    // Without a view manager neither answer can be shown, so the message is dropped before its
    // result is read.
    auto* views = ViewManager::Instance();
    if (!views)
        return;
    if (Helpers::IsSuccess(message)) {
        // The account no longer exists, so this alert cannot be closed and offers only to quit.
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

AccountChanges& Account() { return AccountChangesSeam.Get(); }

void Alert(std::string title, std::string message)
{
    if (auto* views = ViewManager::Instance())
        views->Alert(std::move(title), std::move(message), "OK");
}

void HandleProfile(const Json& message)
{
    if (!Helpers::IsSuccess(message))
        return;
    // A missing user makes at throw, and the check below rejects a value of another type, so
    // ProfileReceived gets an object or is not called.
    const auto& user = message.at("user");
    if (!user.is_object())
        throw std::runtime_error("\"user\" is not an object");
    Account().ProfileReceived(user, JsonExtensions::GetString(message, "tab", ""));
}

void HandleAvatar(const Json& message)
{
    if (!Helpers::IsSuccess(message))
        return;
    // Saved before the view manager is looked up, so the change holds even when no toast can be
    // shown.
    Account().AvatarSaved(JsonExtensions::GetInt(message, "avatar_id"));
    if (auto* views = ViewManager::Instance())
        views->Toast("Avatar updated!");
}

void HandleUsername(const Json& message)
{
    if (!Helpers::IsSuccess(message)) {
        Alert("Update Failed", "Couldn't update username. Error code: " + std::to_string(Helpers::GetResult(message)));
        return;
    }
    // A reply without the cost reports 0, so the new name is still saved.
    const int cost = JsonExtensions::GetInt(message, "username_update_cost", 0);
    Account().UsernameSaved(JsonExtensions::GetString(message, "username"), cost);
}

void HandleFacebookLink(const Json& message)
{
    // Only success changes the account, and a success without link_reward counts as a reward of 0.
    // The refusals below are told apart just for the log.
    const int32_t result = Helpers::GetResult(message);
    if (result == Results::Success) {
        const int64_t reward = JsonExtensions::GetLong(message, "link_reward", 0);
        Account().LinkedWithFacebook(JsonExtensions::GetString(message, "fb_uid"), reward);
    } else if (result == Results::Fail) {
        engine::Debug::LogError("Link with facebook error user is null");
    } else if (result == Results::LinkWithFacebookAlreadyHasAccount) {
        engine::Debug::LogError("Link with facebook error = LinkWithFacebookAlreadyHasAccount");
    } else if (result == Results::LinkWithFacebookLinkingProfileIsAlreadyLinkedToOther) {
        engine::Debug::LogError("Link with facebook error = LinkWithFacebookLinkingProfileIsAlreadyLinkedToOther");
    }
}

void HandleFirebaseLink(const Json& message)
{
    // The attempt ends whatever the reply says, also when it cannot be read.
    struct Completed {
        // Runs on each return and while an exception unwinds. On success it comes after
        // LinkedWithFirebase, so the reward is passed on before the attempt is reported as ended.
        ~Completed() { Account().LinkWithFirebaseCompleted(); }
    } completed;
    if (!message.contains("result"))
        return;
    const int32_t result = JsonExtensions::GetInt(message, "result");
    const int64_t reward = JsonExtensions::GetLong(message, "link_reward", 0);
    if (result != Results::Success) {
        engine::Debug::LogError("Link with firebase error, result = " + std::to_string(result));
        return;
    }
    Account().LinkedWithFirebase(reward);
}

void HandleMaintenance(const Json& message)
{
    std::string text = "We are currently undergoing a maintenance break, and our server will be back online shortly.";
    // Only a positive amount is mentioned: 500 adds the refund sentence, while 0, a negative
    // amount or no chips field leaves the text as it is.
    if (const int64_t chips = JsonExtensions::GetLong(message, "chips", 0); chips > 0)
        text += "Your account has been credited with a refund of " + Helpers::ToCurrency(chips) + " Chips.";
    Alert("Maintenance Break", std::move(text));
}

// An administrators' broadcast is shown as plain text.
void HandleBroadcast(const Json& message)
{
    // A missing title or message becomes empty text, so the rest of the broadcast is still shown.
    auto text = [&](const char* key) { return JsonExtensions::TryGetString(message, key).value_or(""); };
    Alert(text("title"), text("message"));
}

const std::map<std::string_view, std::function<void(const Json&)>>& Handlers()
{
    // Built once, at the first call. The keys are views that do not own their text, so the
    // ServerCommands strings must live as long as the map.
    static const std::map<std::string_view, std::function<void(const Json&)>> handlers {
        { ServerCommands::UserUpdateSettings, HandleSettings },
        { ServerCommands::UserDeleteAccount, HandleAccountDeleted },
        { ServerCommands::UserGetProfile, HandleProfile },
        { ServerCommands::UserUpdateAvatar, HandleAvatar },
        { ServerCommands::RegisterChangeUsername, HandleUsername },
        { ServerCommands::RegisterLinkFacebook, HandleFacebookLink },
        { ServerCommands::RegisterLinkWithFirebase, HandleFirebaseLink },
        { ServerCommands::SysServerPaused, HandleMaintenance },
        { ServerCommands::AdminBroadcast, HandleBroadcast },
    };
    return handlers;
}

}

bool HandleAccountMessage(std::string_view code, const Json& message)
{
    const auto found = Handlers().find(code);
    // An unknown code is left to the caller, with nothing read or changed.
    if (found == Handlers().end())
        return false;
    // A handler that throws costs just this one message. The function still returns true, because
    // the code was recognised.
    try {
        found->second(message);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Message " + std::string(code) + " could not be read: " + error.what());
    }
    return true;
}

}
