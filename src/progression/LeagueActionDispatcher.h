#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"

#include <nlohmann/json.hpp>

namespace qb {

// The league messages: progress ("lea_1"), cups ("lea_2"), last week's result read
// ("lea_3"), the welcome dismissed ("lea_4") and the week's finalization ("lea_5").
class LeagueActionDispatcher final : public StaticInstance<LeagueActionDispatcher> {
public:
    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override { _onReadMessage.Reset(); }

private:
    engine::Subscription _onReadMessage;
};

}
