#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"

#include <nlohmann/json.hpp>

namespace qb {

// The challenge messages: progress pushes ("cha_1") and claim replies ("cha_2").
class ChallengeActionDispatcher final : public StaticInstance<ChallengeActionDispatcher> {
public:
    // A successful claim: id, chips, reward tokens, challenge points.
    static inline engine::Event<int32_t, int64_t, int64_t, int64_t> WhenChallengeRewardClaimed;

    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override { _onReadMessage.Reset(); }

private:
    engine::Subscription _onReadMessage;
};

}
