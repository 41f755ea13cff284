#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qb {

// Handles the economy's messages while enabled: balance refreshes, store orders and
// purchase verdicts, and the piggy bank. Codes of other families are ignored.
class EconomyActionDispatcher final : public StaticInstance<EconomyActionDispatcher> {
public:
    // Every "us_36" reply, with its result (1 when the reply has none).
    static inline engine::Event<int> WhenPiggyBroken;

    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override { _onReadMessage.Reset(); }

private:
    static void HandleOrderCreated(const nlohmann::json& message);
    static void HandlePurchaseVerified(const nlohmann::json& message);
    static void HandlePiggyProgress(const nlohmann::json& message);
    static void HandlePiggyPurchased(const nlohmann::json& message);

    engine::Subscription _onReadMessage;
};

}
