#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace devserver {

// Plays a seat by the development server's own rules: tests drive the client's side of
// a game with it, so their outcome does not hang on any one solver's choices.
struct ScriptedPlayer final {
    bool knocks { true };
    bool takesDiscard { true };

    enum class Take { Pass, Discard, Stock };
    // The move at the start of a turn with ten cards.
    Take ChooseTake(const std::vector<int>& hand, int topDiscard, bool mayPass, bool discardAllowed) const;

    struct Discard {
        int card { -1 };
        // The "data" of a knock or gin claim, when the hand may end.
        std::optional<nlohmann::json> claim;
    };
    // The discard with eleven cards; the card just taken from the pile is kept.
    Discard ChooseDiscard(const std::vector<int>& hand, int takenFromDiscard) const;
};

}
