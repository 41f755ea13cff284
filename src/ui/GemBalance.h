#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <functional>
#include <memory>

namespace qb {

// The signed-in player's gem balance as the header widgets read it; the account answers.
class GemBalance {
public:
    virtual ~GemBalance() = default;
    virtual int Gems() const = 0;
    virtual engine::Subscription SubscribeToGemsUpdated(std::function<void()> listener) = 0;
};

namespace detail {
struct GemBalanceUnknown final : GemBalance {
    int Gems() const override { return 0; }
    engine::Subscription SubscribeToGemsUpdated(std::function<void()>) override { return {}; }
};
}

inline engine::Seam<GemBalance> GemBalanceSeam { "GemBalance", std::make_shared<detail::GemBalanceUnknown>() };

}
