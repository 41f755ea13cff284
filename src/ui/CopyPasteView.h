#pragma once

#include "ui/View.h"

namespace qb {

// A plain screen whose contents its builder sets (for example a text with a copy
// button); it has no behaviour of its own and no code opens it by name.
class CopyPasteView final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

}
