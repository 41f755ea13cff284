#pragma once

#include "engine/Seam.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace qb {

// The recently played opponents that the preference store keeps between runs: handed to
// their owner at start-up and taken back from it to be stored. The friends manager answers.
class RecentlyPlayed {
public:
    virtual ~RecentlyPlayed() = default;
    virtual void SetRecentlyPlayedPlayers(const nlohmann::json& players) = 0;
    virtual std::string GetRecentlyPlayedPlayersAsJArrayString() const = 0;
};

namespace detail {
// Unanswered, the stored list is neither read nor overwritten.
struct NoRecentlyPlayed final : RecentlyPlayed {
    void SetRecentlyPlayedPlayers(const nlohmann::json&) override {}
    std::string GetRecentlyPlayedPlayersAsJArrayString() const override
    {
        throw std::logic_error("no friends manager keeps the recently played players");
    }
};
}

inline engine::Seam<RecentlyPlayed> RecentlyPlayedSeam { "RecentlyPlayed", std::make_shared<detail::NoRecentlyPlayed>() };

}
