#pragma once

namespace qb {

// Requests of the inbox.
class InboxServices final {
public:
    static void GetInbox();
    static void MarkAsRead(int messageId);
};

}
