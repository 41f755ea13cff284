/*
 * Turns a scrollbar's value and a target, scrollPos, into a carousel that glides and zooms a
 * little each frame. Update first rebuilds the item positions, then lets the keys or the automatic
 * routine move the target, and last eases the bar and the item scales, which reads what the
 * earlier steps wrote. The wheel handler and the routine run outside Update and just leave a new
 * target or a flag behind for it to pick up.
 */
#include "ui/ZoomScroller.h"

#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace qb {

engine::Scrollbar* ZoomScroller::Bar() const
{
    return scrollBar ? scrollBar->GetComponent<engine::Scrollbar>() : nullptr;
}

// The count is unsigned, so fewer than two is ruled out before the subtraction: 0 would wrap round
// and 1 would divide by zero. Five children give 0.25.
float ZoomScroller::Step() const
{
    size_t count = Owner()->ChildCount();
    return count < 2 ? 0.0f : 1.0f / float(count - 1);
}

void ZoomScroller::Start()
{
    if (!startAutoScroll)
        return;
    _autoScroll = engine::Routines::Start(
        [this](engine::CancellationToken token) { return AutoScroll(std::move(token)); }, "ZoomScrollerAutoScroll");
}

engine::Task<> ZoomScroller::AutoScroll(engine::CancellationToken token)
{
    // The wait comes before the step, so the first move happens pressTime after the start.
    // ReadTarget consumes the flag as if D had been released.
    for (int i = 0; i < repeatTimes; ++i) {
        co_await engine::Delay(pressTime, token);
        scrollRight = true;
    }
}

void ZoomScroller::Update()
{
    auto* bar = Bar();
    if (!bar || Step() == 0)
        return;
    RebuildPositions();
    ReadTarget(*bar);
    GlideAndZoom(*bar);
}

void ZoomScroller::RebuildPositions()
{
    float step = Step();
    pos.resize(Owner()->ChildCount());
    for (size_t i = 0; i < pos.size(); ++i)
        pos[i] = step * float(i);
}

void ZoomScroller::ReadTarget(engine::Scrollbar& bar)
{
    float step = Step();
    if (engine::Input::GetKeyUp(engine::KeyCode::D) || scrollRight) {
        scrollRight = false;
        // Steps from where the bar is now, not from the old target: at 0.5 with a step of 0.25 the
        // target becomes 0.75.
        scrollPos = bar.Value() + step;
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::A))
        scrollPos = bar.Value() - step;
}

void ZoomScroller::GlideAndZoom(engine::Scrollbar& bar)
{
    float half = Step() / 2;
    bool held = engine::EventSystem::IsPointerDown();
    // While the pointer is down the target follows the bar, so letting go glides to the item
    // nearest to where the drag ended.
    if (held)
        scrollPos = bar.Value();
    for (size_t i = 0; i < pos.size(); ++i) {
        // Both bounds are strict. With a step of 0.25 the item at 0.5 takes targets between 0.375
        // and 0.625; a target beyond the outer windows picks no item and leaves bar and scales as
        // they are.
        if (!(pos[i] - half < scrollPos && scrollPos < pos[i] + half))
            continue;
        if (!held)
            bar.SetValue(bar.Value() + (pos[i] - bar.Value()) * GlidePerFrame);
        for (size_t j = 0; j < pos.size(); ++j) {
            auto* item = Owner()->Child(j)->GetComponent<engine::RectTransform>();
            if (!item)
                continue;
            float goal = j == i ? 1.0f : ShrunkScale;
            engine::Vector3 scale = item->LocalScale();
            item->SetLocalScale({ scale.x + (goal - scale.x) * ZoomPerFrame, scale.y + (goal - scale.y) * ZoomPerFrame, 0 });
        }
    }
}

void ZoomScroller::OnScroll(engine::PointerEventData& data)
{
    auto* bar = Bar();
    if (!bar || Step() == 0 || (data.scrollDelta.x == 0 && data.scrollDelta.y == 0))
        return;
    // The same direction as the scroll view's own wheel: up, or a swipe to the left, moves on.
    bool sideways = std::abs(data.scrollDelta.x) >= std::abs(data.scrollDelta.y);
    // A swipe of x = -1 and y = 0 gives 1, one step towards the end.
    float towardsEnd = sideways ? -data.scrollDelta.x : data.scrollDelta.y;
    scrollPos = bar->Value() + (towardsEnd > 0 ? Step() : -Step());
}

}
