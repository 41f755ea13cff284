#pragma once

namespace qb {

// What the turn timer needs of a seat's avatar: the draining turn bar.
// The seat avatar of the table screen implements it.
class TurnTimerAvatar {
public:
    virtual ~TurnTimerAvatar() = default;
    virtual void UpdateProgress(float secondsLeft, bool extraTime) = 0;
    virtual void ResetTimer(bool extraTime) = 0;
};

}
