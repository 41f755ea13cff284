#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "progression/InboxMessageData.h"

#include <functional>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <vector>

namespace qb {

// The inbox and the announcements, replaced at every sign-in; read marks of inbox
// messages come from the server, those of announcements from the device.
class InboxManager final : public MonoSingleton<InboxManager> {
public:
    using List = std::vector<InboxMessageData>;

    static inline engine::Event<> OnInboxUpdated;

    const std::optional<List>& Inbox() const { return _inbox; }
    const std::optional<List>& Announcements() const { return _announcements; }
    void SetInbox(List inbox);

    void Init(const nlohmann::json& inbox, const nlohmann::json& announcements);
    void UpdateInbox(const nlohmann::json& inbox);
    void MarkInboxAsRead(int32_t id);
    void ReadAnnouncement(int32_t id);

    int UnreadInboxCount() const;
    bool HasUnreadInbox() const { return UnreadInboxCount() > 0; }
    bool IsInboxEmpty() const { return !_inbox || _inbox->empty(); }
    bool IsAnnouncementsEmpty() const { return !_announcements || _announcements->empty(); }
    bool IsAllEmpty() const { return IsInboxEmpty() && IsAnnouncementsEmpty(); }

    // The wall clock of the read marks; tests replace it.
    std::function<std::chrono::system_clock::time_point()> Clock = [] { return std::chrono::system_clock::now(); };

protected:
    void OnEnable() override;
    void OnDisable() override { _authorizeListener.Reset(); }

private:
    std::optional<List> _inbox;
    std::optional<List> _announcements;
    engine::Subscription _authorizeListener;
};

}
