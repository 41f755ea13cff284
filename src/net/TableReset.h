#pragma once

#include "engine/Seam.h"

namespace qb {

// Ending the session puts the table model back to no game running, its delayed table
// messages dropped. The table model answers.
class TableReset {
public:
    virtual ~TableReset() = default;
    virtual void ResetTableModel() = 0;
};

namespace detail {
struct NoTableReset final : TableReset {
    void ResetTableModel() override {}
};
}

inline engine::Seam<TableReset> TableResetSeam { "TableReset", std::make_shared<detail::NoTableReset>() };

}
