#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qb {

struct InAppProductData;

// What the navigator reads of the signed-in account: the administrator flag for the
// test dialogs and the debug console, the chips for the not-enough-chips screen, and the
// authorization that makes the console. The account layer answers.
class NavigatorAccount {
public:
    virtual ~NavigatorAccount() = default;
    virtual bool IsAdmin() const = 0;
    virtual int64_t Chips() const = 0;
    virtual engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) = 0;
};

// The shop's product to offer a player short of chips. The shop answers.
class ProductSuggestion {
public:
    virtual ~ProductSuggestion() = default;
    virtual std::shared_ptr<const InAppProductData> SuggestedProduct(int64_t chipsRequired) const = 0;
};

namespace detail {
struct NoNavigatorAccount final : NavigatorAccount {
    bool IsAdmin() const override { return false; }
    int64_t Chips() const override { return 0; }
    engine::Subscription SubscribeToUserAuthorized(std::function<void()>) override { return {}; }
};
struct NoProductSuggestion final : ProductSuggestion {
    std::shared_ptr<const InAppProductData> SuggestedProduct(int64_t) const override { return nullptr; }
};
}

inline engine::Seam<NavigatorAccount> NavigatorAccountSeam { "NavigatorAccount", std::make_shared<detail::NoNavigatorAccount>() };
inline engine::Seam<ProductSuggestion> ProductSuggestionSeam { "ProductSuggestion", std::make_shared<detail::NoProductSuggestion>() };

}
