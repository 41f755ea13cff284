#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Seam.h"
#include "table/ending/PostGame.h"
#include "table/model/GameState.h"

namespace qb {

// The lobby sits above the table; it answers the post-game panel's New match choice.
class MatchMakingRejoin {
public:
    virtual ~MatchMakingRejoin() = default;
    // Joins matchmaking again on the game template chosen last; nothing when there is none.
    virtual void RejoinLastMatchMaking() = 0;
};

namespace detail {
struct NoMatchMakingRejoin final : MatchMakingRejoin {
    void RejoinLastMatchMaking() override { }
};
}

inline engine::Seam<MatchMakingRejoin> MatchMakingRejoinSeam { "MatchMakingRejoin",
    std::make_shared<detail::NoMatchMakingRejoin>() };

// The table screen's side of the post-game panel: it opens, drives and closes the panel
// from the table model's states and turns the player's choice into a request.
class PostGameTableFlow final : public engine::Component {
public:
    engine::Handle<PostGame> postGame;

    void WhenStateChanged(GameState state);
    void OnPostGameActionSelected(PostGameAction action);

protected:
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    static engine::Task<> ShowThenReport(engine::Handle<PostGame> panel, bool leave);
    static engine::Task<> StartedThenHide(engine::Handle<PostGame> panel);
    void HidePanel();

    engine::SubscriptionSet _subscriptions;
};

// The table model hears the end of the reveal and of the post-game sequences here: it sits
// below this layer and listens through this relay, which lives with the "Systems" object.
class EndingRelay final : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

}
