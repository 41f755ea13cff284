#pragma once

#include "engine/Event.h"

#include <functional>
#include <memory>

namespace qb {

// The signed-in player's gem balance as the header widgets read it. The account layer
// answers it; the client installs that answer at start-up.
class GemBalance {
public:
    virtual ~GemBalance() = default;
    virtual int Gems() const = 0;
    virtual engine::Subscription SubscribeToGemsUpdated(std::function<void()> listener) = 0;

    // Null until installed; readers log an error and show nothing then.
    static GemBalance* Current();
    static void Install(std::unique_ptr<GemBalance> source);
};

}
