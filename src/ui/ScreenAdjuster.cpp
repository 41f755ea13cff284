#include "ui/ScreenAdjuster.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"

namespace qb {

void ScreenAdjuster::WhenAwake() { _horizontalLayoutGroup = GetComponent<engine::HorizontalLayoutGroup>(); }

void LeftScreenAdjuster::WhenStarted()
{
    float inset = engine::Screen::SafeArea().x;
    if (!_horizontalLayoutGroup || inset <= 0)
        return;
    auto padding = _horizontalLayoutGroup->GetPadding();
    padding.left = static_cast<float>(static_cast<int>(inset));
    _horizontalLayoutGroup->SetPadding(padding);
}

void RightScreenAdjuster::WhenStarted()
{
    // The right edge's own inset, not the left edge's: a cut-out on one side only must
    // not pad the other.
    float inset = static_cast<float>(engine::Screen::Width()) - engine::Screen::SafeArea().XMax();
    if (!_horizontalLayoutGroup || inset <= 0)
        return;
    auto padding = _horizontalLayoutGroup->GetPadding();
    padding.right = static_cast<float>(static_cast<int>(inset));
    _horizontalLayoutGroup->SetPadding(padding);
}

}
