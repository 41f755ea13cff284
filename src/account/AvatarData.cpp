/*
 * Turns the server's avatar list into AvatarData values. FromJson throws on a bad entry and
 * FromJArray catches it, so its callers get a shorter list instead of an exception.
 */
#include "account/AvatarData.h"

#include "engine/Debug.h"

namespace qb {

AvatarData AvatarData::FromJson(const nlohmann::json& json)
{
    AvatarData avatar;
    avatar.Id = json.at("id").get<int>();
    avatar.SpriteName = json.at("texture_name").get<std::string>();
    avatar.Price = json.at("price").get<int>();
    avatar.PriceCurrency = json.at("price_currency").get<std::string>();
    avatar.Order = json.at("order").get<int>();
    return avatar;
}

std::vector<AvatarData> AvatarData::FromJArray(const nlohmann::json& array)
{
    std::vector<AvatarData> avatars;
    if (!array.is_array()) {
        engine::Debug::LogError("Avatar list is not an array");
        return avatars;
    }
    try {
        for (const auto& element : array)
            avatars.push_back(FromJson(element));
    } catch (const std::exception& error) {
        // If the third of five entries is bad, the first two are returned and the last two are not
        // read.
        engine::Debug::LogException(error, "Malformed avatar entry");
    }
    return avatars;
}

AvatarData AvatarData::CreateDefault() { return AvatarData { -1, "Avatar-Default", 0, "USD", -1 }; }

}
