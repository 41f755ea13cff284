#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// One message of the inbox, or one announcement sent to everybody.
struct InboxMessageData {
    int32_t Id { 0 };
    std::optional<std::string> Title;
    std::optional<std::string> Content;
    std::optional<std::string> ImageUrl;
    std::optional<std::string> ReadAt;
    std::optional<std::string> Payload;
    std::optional<std::string> LinkButton;
    std::optional<std::string> LinkUrl;
    std::optional<std::string> CreatedAt;
    bool IsAnnouncement { false };

    bool IsUnread() const { return !ReadAt; }

    // A failure is logged and the record keeps what was read before it.
    static InboxMessageData FromJson(const nlohmann::json& json);
    static std::vector<InboxMessageData> FromJArray(const nlohmann::json* array);
    // An announcement takes its read time from the device, not from the message.
    static InboxMessageData FromAnnouncementJson(const nlohmann::json& json);
    static std::vector<InboxMessageData> FromAnnouncementJArray(const nlohmann::json* array);

    // Unread before read, then by creation time as text (none first): a strict ordering.
    static bool ListsBefore(const InboxMessageData& a, const InboxMessageData& b);
};

}
