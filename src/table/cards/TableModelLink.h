#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace qb {

// Tells the table model what the cards below it did: a press that takes the stock's or the
// discard pile's top card, and the stock built for a new hand. The model cannot hear the
// cards' own events, which belong to the layer above it.
class TableModelLink final : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

}
