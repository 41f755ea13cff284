/*
 * Gives screens their default showing and hiding by switching the owner object, and sorts them
 * into layers by their canvas.
 */
#include "ui/View.h"

#include "engine/Debug.h"
#include "engine/ui/Canvas.h"

namespace qb {

void View::Hide()
{
    Owner()->SetActive(false);
    // Raised after the deactivation, so listeners already find the screen inactive.
    OnViewHidden.Raise(_key);
}

void View::Show() { Owner()->SetActive(true); }

bool View::SetLayer()
{
    auto* canvas = GetComponentInParent<engine::Canvas>(true);
    if (!canvas) {
        engine::Debug::LogError(std::string("View '") + Owner()->Name() + "' (" + ViewKeyName(_key) + ") has no enclosing canvas");
        return false;
    }
    if (canvas->SortingOrder() == 0)
        _layerId = ViewLayer::PAGE;
    else if (canvas->SortingOrder() == 1)
        _layerId = ViewLayer::POPUP;
    return true;
}

}
