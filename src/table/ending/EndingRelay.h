#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace qb {

// The table model hears the end of the reveal and of the post-game sequences here: it sits
// below this layer and listens through this relay, which lives with the "Systems" object.
class EndingRelay final : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

}
