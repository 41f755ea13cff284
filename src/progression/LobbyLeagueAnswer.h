#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "lobby/LobbyLeagueButton.h"

namespace qb {

class LeagueBadge;

// The lobby's league button answered from the league manager.
class LobbyLeagueAnswer final : public LobbyLeague {
public:
    ViewKey ButtonTarget() const override;
    void AddDivisionBadge(engine::GameObject& slot) override;
};

// A badge that shows the player's division and follows each league progress.
class CurrentDivisionBadge final : public engine::Component {
public:
    LeagueBadge* badge { nullptr };

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override { _onProgress.Reset(); }

private:
    engine::Subscription _onProgress;
};

}
