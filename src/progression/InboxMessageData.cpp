/*
 * Builds inbox records from JSON and defines their display order. Messages and announcements share
 * one body reader and one array reader; they differ in where the read time comes from. Errors
 * inside a record are caught per record, so one bad message does not cost the others.
 */
#include "progression/InboxMessageData.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/StorageManager.h"

#include <algorithm>

namespace qb {

using J = JsonExtensions;

namespace {

// A present key read strictly: JSON null is none, anything but text is an error.
std::optional<std::string> StrictText(const nlohmann::json& json, const char* key)
{
    const auto& value = json.at(key);
    if (value.is_null())
        return std::nullopt;
    return J::GetString(json, key);
}

void ReadOptional(const nlohmann::json& json, const char* key, std::optional<std::string>& field)
{
    // An absent key leaves the field as it was, which is none in a new record; a present one goes
    // through the strict reading.
    if (json.contains(key))
        field = StrictText(json, key);
}

void ReadBody(const nlohmann::json& json, InboxMessageData& data, bool withReadTime)
{
    // The id comes first, so a message without a title still returns with its id, and the fields
    // after the title stay none.
    data.Id = J::GetInt(json, "id");
    data.Title = StrictText(json, "title");
    data.Content = StrictText(json, "content");
    ReadOptional(json, "image_url", data.ImageUrl);
    if (withReadTime)
        ReadOptional(json, "read_at", data.ReadAt);
    ReadOptional(json, "payload", data.Payload);
    ReadOptional(json, "link_button", data.LinkButton);
    ReadOptional(json, "link_url", data.LinkUrl);
    ReadOptional(json, "created_at", data.CreatedAt);
}

template <typename Read>
std::vector<InboxMessageData> ReadArray(const nlohmann::json* array, Read read)
{
    std::vector<InboxMessageData> messages;
    if (!array)
        return messages;
    try {
        // The readers passed in catch their own errors, so in practice an element that is not an
        // object ends the loop. The records before it are kept and the rest dropped: object, 5,
        // object gives one record. JSON null has no elements and gives an empty list.
        for (const auto& element : *array) {
            if (!element.is_object())
                throw std::invalid_argument("an inbox message is not an object");
            messages.push_back(read(element));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "InboxMessageData.FromJArray");
    }
    return messages;
}

}

InboxMessageData InboxMessageData::FromJson(const nlohmann::json& json)
{
    InboxMessageData data;
    try {
        ReadBody(json, data, true);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "InboxMessageData");
    }
    return data;
}

InboxMessageData InboxMessageData::FromAnnouncementJson(const nlohmann::json& json)
{
    InboxMessageData data;
    // Set before the reading, so a record that fails halfway still counts as an announcement.
    data.IsAnnouncement = true;
    try {
        ReadBody(json, data, false);
        // The lookup needs the id, so it follows ReadBody. If that throws, no read time is set and
        // the announcement counts as unread.
        if (auto* storage = StorageManager::Instance())
            data.ReadAt = storage->GetAnnouncementReadAt(data.Id);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "InboxMessageData (announcement)");
    }
    return data;
}

std::vector<InboxMessageData> InboxMessageData::FromJArray(const nlohmann::json* array) { return ReadArray(array, FromJson); }

std::vector<InboxMessageData> InboxMessageData::FromAnnouncementJArray(const nlohmann::json* array)
{
    return ReadArray(array, FromAnnouncementJson);
}

bool InboxMessageData::ListsBefore(const InboxMessageData& a, const InboxMessageData& b)
{
    // Read state outweighs the time: an unread message created at "B" comes before a read one
    // created at "A".
    if (a.IsUnread() != b.IsUnread())
        return a.IsUnread();
    return a.CreatedAt < b.CreatedAt; // none orders before any text; texts compare by bytes
}

}
