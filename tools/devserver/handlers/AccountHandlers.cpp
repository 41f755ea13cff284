// The account family: settings, support messages and account deletion.
#include "devserver/handlers/Handlers.h"

#include <iostream>

namespace devserver {

using nlohmann::json;

namespace {

// "us_18": keeps the settings word, which the next authorize reply carries as "prefs".
void UpdateSettings(HandlerContext& context, const json& request)
{
    Account* account = context.state.accounts.Find(context.session.profileId);
    const auto settings = request.find("s");
    if (!account || settings == request.end() || !settings->is_number_integer()) {
        context.Reply({ { "_c", "us_18" }, { "result", 1 } });
        return;
    }
    account->prefs = settings->get<int>();
    context.Reply({ { "_c", "us_18" }, { "result", 0 }, { "s", account->prefs } });
}

// "us_15": a message for the support desk; only its size is logged, never what it says.
void ContactUs(HandlerContext& context, const json& request)
{
    const auto message = request.find("message");
    const size_t length = message != request.end() && message->is_string() ? message->get_ref<const std::string&>().size() : 0;
    std::clog << "support message from profile " << context.session.profileId << ", " << length << " characters" << std::endl;
}

// "us_34": forgets the account; the device signs in as a new guest next time.
void DeleteAccount(HandlerContext& context, const json&)
{
    const bool removed = context.state.accounts.Remove(context.session.profileId);
    context.state.tables.erase(context.session.profileId);
    context.Reply({ { "_c", "us_34" }, { "result", removed ? 0 : 1 } });
}

Handler SignedIn(Handler handler)
{
    return [handler](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            handler(context, request);
    };
}

}

void RegisterAccountHandlers(HandlerRegistry& registry)
{
    registry.Add("us_18", SignedIn(UpdateSettings));
    registry.Add("us_15", SignedIn(ContactUs));
    registry.Add("us_34", SignedIn(DeleteAccount));
}

}
