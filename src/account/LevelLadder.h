#pragma once

#include "engine/Seam.h"

#include <memory>

namespace qb {

// One rung of the experience ladder; the progression layer defines it and the account
// only holds it.
class Level;

// The account asks the ladder which level an XP value reaches and how two levels
// compare. The level manager answers.
class LevelLadder {
public:
    virtual ~LevelLadder() = default;
    virtual std::shared_ptr<const Level> GetLevelByXp(int xp) const = 0;
    virtual int IdOf(const Level& level) const = 0;
};

namespace detail {
// No ladder: no level, so no rise is ever reported.
struct NoLevelLadder final : LevelLadder {
    std::shared_ptr<const Level> GetLevelByXp(int) const override { return nullptr; }
    int IdOf(const Level&) const override { return 0; }
};
}

inline engine::Seam<LevelLadder> LevelLadderSeam { "LevelLadder", std::make_shared<detail::NoLevelLadder>() };

}
