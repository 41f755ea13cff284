#pragma once

#include "foundation/TutorialMode.h"
#include "net/TableReset.h"

namespace qb {

// What the table model answers the layers below it; the client's start-up installs each.
class TableTutorialMode final : public TutorialMode {
public:
    bool InTutorialMode() const override;
};

class TableModelReset final : public TableReset {
public:
    void ResetTableModel() override;
};

}
