/*
 * Two UI helpers: a timed lock on a button, run as a detached task, and an immediate layout pass.
 */
#include "foundation/TimerExtensions.h"

#include "engine/Delay.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace qb {

namespace {

// Takes a handle because the button may be destroyed during the wait; the check after it covers
// that.
engine::Task<> EnableAfter(engine::Handle<engine::Button> button, int seconds)
{
    co_await engine::Delay(static_cast<double>(seconds));
    if (button)
        button->SetInteractable(true);
}

}

void TimerExtensions::DelayedInteractableIn(engine::Button* button, int seconds)
{
    button->SetInteractable(false);
    engine::FireAndForget(EnableAfter(engine::Handle<engine::Button>(button), seconds), "DelayedInteractableIn");
}

void TransformExtensions::RebuildLayout(engine::RectTransform* rect) { engine::LayoutRebuilder::ForceRebuild(*rect); }

}
