#pragma once

#include "table/model/TableMessages.h"

#include <nlohmann/json.hpp>

namespace qb::test {

// The tests write hands as JSON lists, as the server sends them; the table records hold ids.
inline CardIdList Ids(const nlohmann::json& cards) { return cards.get<CardIdList>(); }

}
