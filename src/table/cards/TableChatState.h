#pragma once

#include "engine/Seam.h"

#include <memory>

namespace qb {

// Whether the table chat panel is open: a card ignores the pointer while it is. The
// table screen's chat answers it.
class TableChatState {
public:
    virtual ~TableChatState() = default;
    virtual bool IsChatVisible() const = 0;
};

namespace detail {
struct TableChatUnknown final : TableChatState {
    bool IsChatVisible() const override { return false; }
};
}

inline engine::Seam<TableChatState> TableChatSeam { "TableChat", std::make_shared<detail::TableChatUnknown>() };

}
