#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

#include <cstdint>

namespace qb {

enum class PostGameAction : int32_t { Rematch = 0, Leave = 1, NewMatch = 2, ReturnToLobby = 3 };

// What the table page asks of the end-of-match panel that stands on it. The post-game
// panel derives from it; the page holds it through this base and turns its choices
// (OnActionSelected) into requests.
class PostGamePanel : public IStartable {
public:
    static inline engine::Event<PostGameAction> OnActionSelected;
    // The show sequence has finished and the panel's buttons are shown.
    static inline engine::Event<> OnAnimationComplete;

    // The whole show sequence of a finished match.
    virtual engine::Task<> Show() = 0;
    // The short sequence of a match ended by a leave or found ended after a sync.
    virtual engine::Task<> ShowEndingLeave() = 0;
    // "STARTING THE GAME..." for the rematch, about 3 s.
    virtual engine::Task<> GameStarted() = 0;
    // Fades away; callers do not wait for it.
    virtual void Hide() = 0;
};

// The end of a hand as the table page hears it: the reveal of melds and deadwood has
// finished and cleaned the table up. The end-of-hand animation raises it.
struct HandEnding final {
    static inline engine::Event<> OnAnimationEnded;
};

}
