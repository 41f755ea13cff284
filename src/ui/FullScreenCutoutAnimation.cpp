/*
 * Show grows the circle from nothing to GrownCircle and switches the overlay off when the growth
 * completes; Hide cuts this short and leaves the circle closed.
 */
#include "ui/FullScreenCutoutAnimation.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiTweens.h"

namespace qb {

void FullScreenCutoutAnimation::Show()
{
    if (!circle)
        return;
    circle->SetSizeDelta({ 0, 0 });
    UiTweens::Stop(circle);
    Owner()->SetActive(true);
    // The completion holds a handle because the overlay may be destroyed while the circle grows.
    engine::Handle<engine::GameObject> owner(Owner());
    UiTweens::Size(circle, GrownCircle, showDuration).SetEase(engine::Ease::InCirc).OnComplete([owner] {
        if (auto* object = owner.Get())
            object->SetActive(false);
    });
}

void FullScreenCutoutAnimation::Hide()
{
    Owner()->SetActive(false);
    if (circle) {
        circle->SetSizeDelta({ 0, 0 });
        UiTweens::Stop(circle);
    }
}

}
