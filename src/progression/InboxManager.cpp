/*
 * Holds the inbox and the announcements and raises OnInboxUpdated when the inbox is replaced or a
 * message becomes read. Both lists arrive together through Init; later replies replace only the
 * inbox or mark one of its messages.
 */
#include "progression/InboxManager.h"

#include "foundation/DateExtensions.h"
#include "foundation/StorageManager.h"
#include "net/UserActionDispatcher.h"

#include <algorithm>

namespace qb {

void InboxManager::OnEnable()
{
    _authorizeListener = UserActionDispatcher::WhenInboxReceived.Subscribe(
        [this](const nlohmann::json& inbox, const nlohmann::json& announcements) { Init(inbox, announcements); });
}

void InboxManager::SetInbox(List inbox)
{
    _inbox = std::move(inbox);
    OnInboxUpdated.Raise();
}

void InboxManager::Init(const nlohmann::json& inbox, const nlohmann::json& announcements)
{
    SetInbox(InboxMessageData::FromJArray(&inbox));
    _announcements = InboxMessageData::FromAnnouncementJArray(&announcements);
}

void InboxManager::UpdateInbox(const nlohmann::json& inbox) { SetInbox(InboxMessageData::FromJArray(&inbox)); }

void InboxManager::MarkInboxAsRead(int32_t id)
{
    if (!_inbox)
        return;
    auto message = std::find_if(_inbox->begin(), _inbox->end(), [id](const InboxMessageData& m) { return m.Id == id; });
    if (message == _inbox->end())
        return;
    // IsUnread looks only at whether ReadAt has a value, so this text is what turns the message
    // into a read one.
    message->ReadAt = DateExtensions::ToDateTimeText(DateExtensions::ToLocalDateTime(Clock()));
    OnInboxUpdated.Raise();
}

void InboxManager::ReadAnnouncement(int32_t id)
{
    auto* storage = StorageManager::Instance();
    if (!storage)
        return;
    // Stored before the lookup, so the mark is kept even when no announcements are loaded or the
    // id is not among them.
    storage->ReadAnnouncement(id);
    if (!_announcements)
        return;
    // An announcement already read does not match, so reading it again raises no event.
    auto announcement = std::find_if(_announcements->begin(), _announcements->end(),
        [id](const InboxMessageData& m) { return m.Id == id && m.IsUnread(); });
    if (announcement == _announcements->end())
        return;
    announcement->ReadAt = storage->GetAnnouncementReadAt(id);
    OnInboxUpdated.Raise();
}

int InboxManager::UnreadInboxCount() const
{
    // A list not yet received counts as zero: two unread inbox messages and no announcements give
    // 2.
    const auto unread = [](const std::optional<List>& list) {
        return list ? static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& m) { return m.IsUnread(); })) : 0;
    };
    return unread(_inbox) + unread(_announcements);
}

}
