#pragma once

#include "table/cards/TableChatState.h"

namespace qb {

// What the table screen answers the cards below it: whether the chat panel is open.
class TableChatVisibility final : public TableChatState {
public:
    bool IsChatVisible() const override;
};

}
