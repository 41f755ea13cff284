#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"

#include <nlohmann/json.hpp>

namespace qb {

// The inbox messages: the inbox ("in_1") and a message marked read ("in_2").
class InboxActionDispatcher final : public StaticInstance<InboxActionDispatcher> {
public:
    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override { _onReadMessage.Reset(); }

private:
    engine::Subscription _onReadMessage;
};

}
