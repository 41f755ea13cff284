#pragma once

#include "engine/Seam.h"

namespace qb {

// Whether the interactive tutorial game runs. The widgets and request builders below the
// table ask it; the table's tutorial answers.
class TutorialMode {
public:
    virtual ~TutorialMode() = default;
    virtual bool InTutorialMode() const = 0;
};

namespace detail {
struct TutorialModeUnknown final : TutorialMode {
    bool InTutorialMode() const override { return false; }
};
}

inline engine::Seam<TutorialMode> TutorialModeSeam { "TutorialMode", std::make_shared<detail::TutorialModeUnknown>() };

}
