/*
 * Turns the server's gift JSON into plain records and turns a gift's sprite name into a resource
 * path. Names are checked when the path is asked for, not when the record is read, so SpriteName
 * may hold any text.
 */
#include "net/GiftMessages.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/SpritePaths.h"

#include <algorithm>

namespace qb {

// Accepts ASCII letters, digits, '_', '-' and '.', so separators are refused. "rose_01.v2" passes,
// while "", "a/b" and "a..b" fail.
bool GiftData::IsPlainName(std::string_view name)
{
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

std::string GiftData::AssetPath() const
{
    return IsPlainName(SpriteName) ? SpritePaths::GiftItem(SpriteName) : std::string(UnknownGiftPath);
}

GiftData GiftData::FromJson(const nlohmann::json& object)
{
    GiftData gift;
    gift.Id = JsonExtensions::GetInt(object, "id");
    gift.Name = JsonExtensions::GetString(object, "name");
    gift.SpriteName = JsonExtensions::GetString(object, "sprite_name");
    gift.Price = JsonExtensions::GetInt(object, "price");
    gift.Category = JsonExtensions::GetString(object, "category");
    return gift;
}

std::vector<GiftData> GiftData::FromJArray(const nlohmann::json& array)
{
    std::vector<GiftData> gifts;
    if (!array.is_array()) {
        engine::Debug::LogError("Gift list is not an array");
        return gifts;
    }
    // The order of the list is kept. With three entries of which the second throws, the result
    // holds just the first.
    for (const auto& entry : array) {
        try {
            gifts.push_back(FromJson(entry));
        } catch (const std::exception& error) {
            engine::Debug::LogError("Exception at GiftData.FromJArray");
            engine::Debug::LogException(error);
            break;
        }
    }
    return gifts;
}

GiftSent GiftSent::FromJson(const nlohmann::json& message)
{
    GiftSent sent;
    // The gift id has a default of -1, so a message without it still yields a record with both
    // players.
    sent.GiftId = JsonExtensions::GetInt(message, "gift_id", -1);
    sent.ReceiverId = JsonExtensions::GetInt(message, "recv_pl_id");
    sent.SenderId = JsonExtensions::GetInt(message, "send_pl_id");
    return sent;
}

}
