#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

namespace engine {
class GameObject;
class Scrollbar;
}

namespace qb {

// A horizontal carousel of this object's children. The scrollbar that drives the scroll
// view holds the position (0 at the first item, 1 at the last); let go, the carousel
// glides to the item whose window holds the target, which grows to full size while the
// others shrink. The keys D and A, and a wheel notch, step one item.
class ZoomScroller final : public engine::Component, public engine::IScrollHandler {
public:
    static constexpr float GlidePerFrame = 0.005f;
    static constexpr float ZoomPerFrame = 0.1f;
    static constexpr float ShrunkScale = 0.6f;

    engine::GameObject* scrollBar { nullptr };
    float scrollPos { 0 };
    std::vector<float> pos;
    bool startAutoScroll { false };
    int repeatTimes { 0 };
    float pressTime { 0 };
    bool scrollRight { false };

    void OnScroll(engine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { engine::Routines::Stop(_autoScroll); }

private:
    engine::Scrollbar* Bar() const;
    // The step between neighbours; 0 with fewer than two items, where nothing moves.
    float Step() const;
    void RebuildPositions();
    void ReadTarget(engine::Scrollbar& bar);
    void GlideAndZoom(engine::Scrollbar& bar);
    engine::Task<> AutoScroll(engine::CancellationToken token);

    engine::RoutineHandle _autoScroll;
};

}
