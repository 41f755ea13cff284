/*
 * Asks for the owner's RectTransform on waking and reports default layout sizes.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::Awake()
{
    RectTransform::Of(Owner());
}

LayoutSizes Graphic::LayoutSizesFor(Axis) const
{
    return {};
}

}
