// How the hand applies the meld finder's results to its card objects.
#include "table/cards/Hand.h"

#include <algorithm>

namespace qb {

bool Hand::SortDeadwood(const CardData& a, const CardData& b)
{
    if (a.Number() != b.Number())
        return a.Number() < b.Number();
    return static_cast<int>(a.Suit()) < static_cast<int>(b.Suit());
}

// By rank, then two cards of one suit with consecutive ranks are put side by side when a
// card of the same rank as one of them fell between them.
void Hand::OptimizeDeadwood(std::vector<CardData>& deadwood)
{
    std::sort(deadwood.begin(), deadwood.end(), SortDeadwood);
    if (deadwood.size() < 3)
        return;
    const size_t length = deadwood.size();
    size_t i = 0;
    while (i < length - 2) {
        const CardData& a = deadwood[i];
        const CardData& b = deadwood[i + 1];
        const CardData& c = deadwood[i + 2];
        const bool neighbours = a.HasSameSuit(c) && c.Number() == a.Number() + 1;
        if (neighbours && b.Number() == a.Number()) {
            std::swap(deadwood[i], deadwood[i + 1]);
            i += 3;
        } else if (neighbours && b.Number() == c.Number()) {
            std::swap(deadwood[i + 1], deadwood[i + 2]);
            i += 3;
        } else {
            ++i;
        }
    }
}

}
