#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"

namespace qb {

class Card;

// The overlay a card shows while it may not be dragged takes the tap the card cannot:
// on the stock or the discard pile it tells the player why the card stays where it is.
// A tap over a canvas element counts only when CountsOverCanvas is set.
class CardDisabler final : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
public:
    bool CountsOverCanvas() const { return _countsOverCanvas; }
    void SetCountsOverCanvas(bool value);
    bool IsMouseDown() const { return _isMouseDown; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    void ExplainDiscard() const;
    void ExplainStock() const;
    static void CheckPass();

    engine::Handle<Card> _card;
    bool _countsOverCanvas { false };
    bool _isMouseDown { false };
};

}
