#include "table/model/MeldSearch.h"

#include "table/model/CardData.h"

#include <algorithm>
#include <array>
#include <bit>

namespace qb {

namespace {

constexpr std::array<int, 64> MakeSums()
{
    std::array<int, 64> sums {};
    for (int id = 0; id < 64; ++id)
        sums[static_cast<size_t>(id)] = id > 51 ? CardData::JokerSum : std::min(id % 13 + 1, 10);
    return sums;
}

constexpr std::array<int, 64> Sums = MakeSums();

// Bit counts of one suit's 13 ranks; the build targets processors without a popcount instruction.
constexpr std::array<uint8_t, 8192> MakeSuitCounts()
{
    std::array<uint8_t, 8192> counts {};
    for (size_t bits = 1; bits < counts.size(); ++bits)
        counts[bits] = static_cast<uint8_t>(counts[bits & (bits - 1)] + 1);
    return counts;
}

constexpr std::array<uint8_t, 8192> SuitCounts = MakeSuitCounts();

int CountRanks(uint32_t bits) { return SuitCounts[bits & 0x1FFF]; }
constexpr int RanksPerSuit = 13;
constexpr uint32_t SuitBits = (1u << RanksPerSuit) - 1;

}

DeadwoodScore DeadwoodScore::Of(uint64_t cards, bool afterDiscard)
{
    DeadwoodScore score;
    score.afterDiscard = afterDiscard;
    for (; cards != 0; cards &= cards - 1)
        score.Add(std::countr_zero(cards));
    return score;
}

void DeadwoodScore::Add(int id)
{
    int value = Sums[static_cast<size_t>(id)];
    ++count;
    sum += value;
    highest = std::max(highest, value);
}

bool DeadwoodScore::JudgedAfterDiscard(uint64_t hand)
{
    return std::popcount(hand) == HandBeforeDiscard;
}

bool DeadwoodScore::BetterThan(const DeadwoodScore& other) const
{
    if (afterDiscard && AfterDiscard() != other.AfterDiscard())
        return AfterDiscard() < other.AfterDiscard();
    if (sum != other.sum)
        return sum < other.sum;
    return highest > other.highest;
}

void MeldPacking::Choose(const std::vector<uint64_t>& candidates, uint64_t hand)
{
    _masks = &candidates;
    _chosen.clear();
    _covered = 0;
    _afterDiscard = DeadwoodScore::JudgedAfterDiscard(hand);
    BuildBuckets();

    // First the best score any family reaches, then the first family that reaches it.
    _reachMode = false;
    _reached = false;
    _hasBest = false;
    StartWalk(hand, -1);

    int count = static_cast<int>(candidates.size());
    int last = -1;
    while (_chosen.empty() || !DeadwoodScore::Of(hand & ~_covered, _afterDiscard).SameAs(_best)) {
        int next = -1;
        for (int j = last + 1; j < count && next < 0; ++j) {
            uint64_t mask = candidates[static_cast<size_t>(j)];
            if ((mask & _covered) == 0 && CanComplete(hand & ~(_covered | mask), j))
                next = j;
        }
        if (next < 0)
            break;
        _chosen.push_back(next);
        _covered |= candidates[static_cast<size_t>(next)];
        last = next;
    }
}

// Candidates grouped by their lowest card, each group in registration order, so the
// exact search meets every family once: its melds in the order of their lowest cards.
void MeldPacking::BuildBuckets()
{
    const auto& masks = *_masks;
    _bucketStart.assign(65, 0);
    for (uint64_t mask : masks)
        ++_bucketStart[static_cast<size_t>(std::countr_zero(mask)) + 1];
    for (size_t i = 1; i < _bucketStart.size(); ++i)
        _bucketStart[i] += _bucketStart[i - 1];
    _bucketItems.resize(masks.size());
    _coverableFrom.assign(masks.size() + 1, 0);
    for (size_t k = masks.size(); k-- > 0;)
        _coverableFrom[k] = _coverableFrom[k + 1] | masks[k];
    std::array<int, 64> fill {};
    for (size_t k = 0; k < masks.size(); ++k) {
        auto low = static_cast<size_t>(std::countr_zero(masks[k]));
        _bucketItems[static_cast<size_t>(_bucketStart[low] + fill[low]++)] = static_cast<int>(k);
    }
}

bool MeldPacking::CanComplete(uint64_t remaining, int afterIndex)
{
    _reachMode = true;
    _reached = false;
    StartWalk(remaining, afterIndex);
    return _reached;
}

void MeldPacking::StartWalk(uint64_t remaining, int afterIndex)
{
    _afterIndex = afterIndex;
    uint64_t coverable = _coverableFrom[static_cast<size_t>(afterIndex + 1)];
    Walk(remaining & coverable, DeadwoodScore::Of(remaining & ~coverable, _afterDiscard));
}

// Deadwood only grows down the search, and each card added to it makes both the sum and
// what is left after the discard no smaller, so the deadwood decided so far bounds every
// arrangement below.
void MeldPacking::Walk(uint64_t remaining, DeadwoodScore dead)
{
    if (_reachMode ? _best.BetterThan(dead) : (_hasBest && !dead.BetterThan(_best)))
        return;
    if (remaining == 0) {
        if (_reachMode) {
            _reached = true;
        } else {
            _best = dead;
            _hasBest = true;
        }
        return;
    }
    int low = std::countr_zero(remaining);
    const auto& masks = *_masks;
    for (int i = _bucketStart[static_cast<size_t>(low)]; i < _bucketStart[static_cast<size_t>(low) + 1]; ++i) {
        int k = _bucketItems[static_cast<size_t>(i)];
        uint64_t mask = masks[static_cast<size_t>(k)];
        if (k <= _afterIndex || (mask & ~remaining) != 0)
            continue;
        Walk(remaining & ~mask, dead);
        if (_reached)
            return;
    }
    dead.Add(low);
    Walk(remaining & ~CardMask::Bit(low), dead);
}

void FullMeldSearch::Solve(uint64_t nonJokers, int jokerCount, const DeadwoodScore& bound)
{
    _stack.clear();
    _bestMelds.clear();
    _found = false;
    _best = bound;
    Walk(nonJokers, jokerCount, 0, DeadwoodScore::Of(0, bound.afterDiscard));
}

void FullMeldSearch::Walk(uint64_t remaining, int jokersLeft, int spare, DeadwoodScore dead)
{
    if (!dead.BetterThan(_best))
        return;
    if (remaining == 0) {
        Finish(jokersLeft, spare, dead);
        return;
    }
    int low = std::countr_zero(remaining);
    int rank = low % RanksPerSuit;
    int block = low / RanksPerSuit;

    // Runs whose lowest card is this one, longest first; left-out ranks are jokers.
    auto suit = static_cast<uint32_t>(remaining >> (block * RanksPerSuit)) & SuitBits;
    int lastEnd = rank;
    for (int end = rank + 1; end < RanksPerSuit; ++end) {
        if ((suit & (1u << end)) == 0)
            continue;
        int inside = CountRanks(suit & ((1u << end) - 1) & ~((2u << rank) - 1));
        if (end - rank - 1 - inside > jokersLeft)
            break;
        lastEnd = end;
    }
    for (int end = lastEnd; end > rank; --end) {
        if ((suit & (1u << end)) == 0)
            continue;
        uint32_t inside = suit & ((1u << end) - 1) & ~((2u << rank) - 1);
        int absent = end - rank - 1 - CountRanks(inside);
        auto tryRun = [&](uint32_t cards) {
            int count = CountRanks(cards);
            int gaps = end - rank + 1 - count;
            int need = std::max(gaps, 3 - count);
            if (need <= jokersLeft)
                TryMeld(remaining, jokersLeft, spare, dead,
                    { uint64_t { cards } << (block * RanksPerSuit), true, need, RanksPerSuit - count - need });
        };
        uint32_t whole = inside | (1u << rank) | (1u << end);
        tryRun(whole);
        if (absent + 1 > jokersLeft)
            continue;
        for (uint32_t first = inside; first != 0; first &= first - 1) {
            uint32_t firstBit = first & -first;
            tryRun(whole & ~firstBit);
            if (absent + 2 > jokersLeft)
                continue;
            for (uint32_t second = first & (first - 1); second != 0; second &= second - 1)
                tryRun(whole & ~firstBit & ~(second & -second));
        }
    }

    // Sets holding this card, larger first.
    std::array<int, 3> others {};
    int otherCount = 0;
    for (int next = block + 1; next < 4; ++next) {
        int id = rank + next * RanksPerSuit;
        if (remaining & CardMask::Bit(id))
            others[static_cast<size_t>(otherCount++)] = id;
    }
    for (int pick = (1 << otherCount) - 1; pick >= 0; --pick) {
        uint64_t cards = CardMask::Bit(low);
        for (int i = 0; i < otherCount; ++i)
            if (pick & (1 << i))
                cards |= CardMask::Bit(others[static_cast<size_t>(i)]);
        int count = 1 + CountRanks(static_cast<uint32_t>(pick));
        int need = std::max(0, 3 - count);
        if (need <= jokersLeft)
            TryMeld(remaining, jokersLeft, spare, dead, { cards, false, need, 4 - count - need });
    }

    dead.Add(low);
    Walk(remaining & ~CardMask::Bit(low), jokersLeft, spare, dead);
}

void FullMeldSearch::TryMeld(uint64_t remaining, int jokersLeft, int spare, const DeadwoodScore& dead, const Meld& meld)
{
    _stack.push_back(meld);
    Walk(remaining & ~meld.cards, jokersLeft - meld.jokers, spare + meld.spare, dead);
    _stack.pop_back();
}

void FullMeldSearch::Finish(int jokersLeft, int spare, DeadwoodScore dead)
{
    int placed = std::min(jokersLeft, spare);
    for (int i = placed; i < jokersLeft; ++i)
        dead.Add(CardData::Joker1);
    if (!dead.BetterThan(_best))
        return;
    _best = dead;
    _found = true;
    _bestMelds = _stack;
    for (auto& meld : _bestMelds) {
        int give = std::min(meld.spare, placed);
        meld.jokers += give;
        meld.spare -= give;
        placed -= give;
    }
}

}

namespace qb {

void CardMaskSet::Clear()
{
    _items.clear();
    _table.clear();
}

bool CardMaskSet::Insert(uint64_t mask)
{
    if (_items.size() < ScanLimit) {
        if (std::find(_items.begin(), _items.end(), mask) != _items.end())
            return false;
        _items.push_back(mask);
        return true;
    }
    if (_table.empty())
        Grow();
    if (!InsertHashed(mask))
        return false;
    _items.push_back(mask);
    if (_items.size() * 2 > _table.size())
        Grow();
    return true;
}

bool CardMaskSet::InsertHashed(uint64_t mask)
{
    size_t slots = _table.size() - 1;
    for (size_t slot = (mask * 0x9E3779B97F4A7C15ull >> 32) & slots;; slot = (slot + 1) & slots) {
        if (_table[slot] == mask)
            return false;
        if (_table[slot] == 0) {
            _table[slot] = mask;
            return true;
        }
    }
}

void CardMaskSet::Grow()
{
    _table.assign(std::max<size_t>(256, _table.size() * 2), 0);
    for (uint64_t item : _items)
        InsertHashed(item);
}

}
