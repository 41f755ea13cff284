#pragma once

namespace qb {

// Whether the table chat panel is open: a card ignores the pointer while it is. The
// chat panel says so when it opens and closes; without a chat it stays closed.
class TableChatState final {
public:
    static bool IsChatVisible() { return _visible; }
    static void SetChatVisible(bool visible) { _visible = visible; }

private:
    static inline bool _visible { false };
};

}
