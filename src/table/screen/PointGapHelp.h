#pragma once

#include "ui/IStartable.h"

namespace qb {

// What the table header asks of the point-gap help popup that stands on the table page:
// to open, showing the bar for the running game's gap. The popup derives from it.
class PointGapHelp : public IStartable {
public:
    virtual void Show() = 0;
};

}
