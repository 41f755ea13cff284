#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Seam.h"
#include "ui/ViewKey.h"

namespace engine {
class Button;
class GameObject;
}

namespace qb {

// What the lobby's league button asks of the leagues above it.
class LobbyLeague {
public:
    virtual ~LobbyLeague() = default;
    // The summary once the player holds a division of the week, else the welcome.
    virtual ViewKey ButtonTarget() const = 0;
    // Puts the badge of the player's division into the slot; the badge keeps itself current.
    virtual void AddDivisionBadge(engine::GameObject& slot) = 0;
};

namespace detail {
// Nobody knows the league: the button offers its welcome and shows no badge.
struct NoLobbyLeague final : LobbyLeague {
    ViewKey ButtonTarget() const override { return ViewKey::WelcomeToLeagues; }
    void AddDivisionBadge(engine::GameObject&) override {}
};
}

inline engine::Seam<LobbyLeague> LobbyLeagueSeam { "LobbyLeague", std::make_shared<detail::NoLobbyLeague>() };

// The lobby's league shortcut: the badge of the player's division, and a tap that opens
// the league summary or, before the player's first game of the league, its welcome.
class LobbyLeagueButton final : public engine::Component {
public:
    engine::Handle<engine::Button> button;
    engine::Handle<engine::GameObject> badgeSlot;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

}
