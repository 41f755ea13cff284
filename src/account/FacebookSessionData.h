#pragma once

#include "platform/SocialNetwork.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qb {

// The social-network session of the device user.
struct FacebookSessionData {
    std::string Uid;
    std::optional<std::string> Name;
    // None when the user did not grant the e-mail permission.
    std::optional<std::string> Email;
    // Kept for the SDK's own use; never serialised.
    std::optional<platform::SocialAccessToken> AccessToken;

    // The "fb_data" of the device-check, authorize and link requests. It carries no
    // token, so the server cannot check that the session is genuine.
    nlohmann::ordered_json ToJson() const;
};

// One social-network friend from the friends query.
struct FacebookFriendData {
    FacebookFriendData(std::string name, std::string fbId) : Name(std::move(name)), FbId(std::move(fbId)) {}

    std::string Name;
    std::string FbId;
};

}
