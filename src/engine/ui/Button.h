#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable control: a tap (press and release on it) raises OnClick while it is
// active and interactable. Listeners subscribe while their owner is enabled and keep the
// returned Subscription; Clear drops them all.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
};

}
