#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// A friend as the invitation panel lists it.
struct InvitableFriend final {
    enum class State { Offline = 0, Online = 1, Waiting = 2, Playing = 3 };

    int PlId { 0 };
    std::string Name;
    std::optional<std::string> FbUid;
    int AvatarId { 0 };
    int64_t Chips { 0 };
    State GameState { State::Offline };

    bool CanBeInvited() const { return GameState == State::Online || GameState == State::Waiting; }
};

// What the invitation panel needs of the friends list, which lives above the table; the
// friends' owner answers it and raises OnFriendsUpdated when the list changes.
class InvitableFriends {
public:
    static inline engine::Event<> OnFriendsUpdated;

    virtual ~InvitableFriends() = default;
    virtual std::vector<InvitableFriend> List() const = 0;
};

namespace detail {
struct FriendsUnknown final : InvitableFriends {
    std::vector<InvitableFriend> List() const override { return {}; }
};
}

inline engine::Seam<InvitableFriends> InvitableFriendsSeam { "InvitableFriends", std::make_shared<detail::FriendsUnknown>() };

}
