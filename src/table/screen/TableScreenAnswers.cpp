/*
 * Passes the cards' question about the chat panel to TableChat.
 */
#include "table/screen/TableScreenAnswers.h"

#include "table/screen/TableChat.h"

namespace qb {

bool TableChatVisibility::IsChatVisible() const { return TableChat::IsVisible(); }

}
