#pragma once

#include "devserver/ServerState.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// What one handler call may see and do: the connection's session, the server's
// state, and the replies to write back in order.
class HandlerContext final {
public:
    HandlerContext(Session& session, ServerState& state) : session(session), state(state) {}

    Session& session;
    ServerState& state;

    void Reply(nlohmann::json message) { replies.push_back(std::move(message)); }
    // Closes the connection after the replies so far have been written.
    void DropConnection() { dropConnection = true; }
    // This connection now holds the profile's session: every other connection signed in
    // as it is told so and closed.
    void EndOtherSessions() { endOtherSessions = true; }
    // A push to every connection signed in as that profile (a friend request, an invitation).
    void SendTo(int profileId, nlohmann::json message) { pushes.emplace_back(profileId, std::move(message)); }

    std::vector<nlohmann::json> replies;
    std::vector<std::pair<int, nlohmann::json>> pushes;
    bool dropConnection { false };
    bool endOtherSessions { false };
};

using Handler = std::function<void(HandlerContext&, const nlohmann::json& request)>;

// Handlers keyed by the request's "_c". Each family registers its own in a file of
// its own (handlers/), listed once in RegisterDefaultHandlers.
class HandlerRegistry final {
public:
    void Add(std::string code, Handler handler) { _handlers[std::move(code)] = std::move(handler); }
    const Handler* Find(std::string_view code) const
    {
        auto found = _handlers.find(code);
        return found == _handlers.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Handler, std::less<>> _handlers;
};

void RegisterDefaultHandlers(HandlerRegistry& registry);

}
