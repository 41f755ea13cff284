#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// One vault of the reward centre: unlocked for keys, it pays a chip amount the server
// draws between its minimum and maximum.
struct VaultData {
    int32_t Tokens { 0 };
    int64_t RewardMax { 0 };
    int64_t RewardMin { 0 };
    std::string Color;
    int32_t Id { 0 };

    static VaultData FromJson(const nlohmann::json& object);
    // Elements up to the first that fails to read (logged).
    static std::vector<VaultData> FromJArray(const nlohmann::json& array);
};

// The vaults of the sign-in reply and the fewest keys any of them costs.
class RewardManager final : public MonoSingleton<RewardManager> {
public:
    std::optional<std::vector<VaultData>> Vaults;
    int32_t MinTokensForVault { std::numeric_limits<int32_t>::max() };

    void Init(const nlohmann::json& vaults);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription _authorized;
};

}
