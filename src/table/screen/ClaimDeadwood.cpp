#include "table/screen/ClaimDeadwood.h"

#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"

#include <algorithm>
#include <vector>

namespace qb {

namespace {

constexpr size_t ClaimHandSize = 11;

// The buttons and the knock value ask for the same hand one after the other: the last
// answer is kept. The solver is not the table model's, so the model's searches and their
// events are left as they are.
struct LastClaim {
    SortingHelper solver;
    std::vector<int> ids;
    DeadwoodReport report;
};

LastClaim& Last()
{
    static LastClaim last;
    return last;
}

std::vector<int> IdsOf(const std::vector<CardData>& cards)
{
    std::vector<int> ids;
    ids.reserve(cards.size());
    for (const auto& card : cards)
        ids.push_back(card.Id());
    std::sort(ids.begin(), ids.end());
    return ids;
}

}

DeadwoodReport ClaimDeadwood(DeadwoodReport reported)
{
    auto* game = GameManager::Instance();
    if (!game || game->State() != GameState::MyThrow || game->Cards().size() != ClaimHandSize)
        return reported;
    auto& last = Last();
    auto ids = IdsOf(game->Cards());
    if (ids == last.ids)
        return last.report;
    const SortingResult arranged = last.solver.Arrange(game->Cards());
    DeadwoodReport report { arranged.deadwood, 0 };
    for (const auto& card : arranged.deadwoodCards)
        report.highest = std::max(report.highest, card.Sum());
    last.ids = std::move(ids);
    last.report = report;
    return report;
}

}
