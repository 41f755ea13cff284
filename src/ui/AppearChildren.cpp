/*
 * Hides the items first, then fades item i in after i times _delay; an empty slot still takes its
 * turn.
 */
#include "ui/AppearChildren.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/UiTweens.h"

namespace qb {

void AppearChildren::Start()
{
    for (auto* item : _items)
        if (item)
            item->SetAlpha(0);
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i])
            UiTweens::Fade(_items[i], 1, _fadeDuration).SetDelay(_delay * static_cast<float>(i)).SetEase(engine::Ease::OutSine);
}

}
