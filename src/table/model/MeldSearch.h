#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

// A set of distinct cards as a 64-bit mask: bit n is the card with id n (0-53).
namespace CardMask {

constexpr uint64_t Bit(int id) { return uint64_t { 1 } << id; }
constexpr uint64_t Jokers = Bit(52) | Bit(53);
constexpr int MaxId = 53;

}

// How good the deadwood an arrangement leaves is. A hand of eleven cards must throw one
// before it can knock or go gin, so it is judged by the deadwood left after throwing the
// highest deadwood card: the least wins (nothing left is gin), then the least sum. Any
// other hand is judged by the least sum. On equal terms the larger highest card wins,
// since throwing it leaves the least to knock with.
struct DeadwoodScore {
    static constexpr int HandBeforeDiscard = 11;

    int count { 0 };
    int sum { 0 };
    int highest { 0 };
    bool afterDiscard { false };

    static DeadwoodScore Of(uint64_t cards, bool afterDiscard);
    static bool JudgedAfterDiscard(uint64_t hand);
    void Add(int id);
    bool IsGin() const { return count < 2; }
    int AfterDiscard() const { return sum - highest; }
    bool BetterThan(const DeadwoodScore& other) const;
    bool SameAs(const DeadwoodScore& other) const { return !BetterThan(other) && !other.BetterThan(*this); }
};

// Picks, among the families of pairwise card-disjoint candidates (at least one), the
// one whose deadwood scores best. Among equal scores it keeps the family that a
// depth-first walk over the candidates in registration order evaluates first: the
// lexicographically least list of candidate indices. The walk itself is replaced by a
// card-by-card exact search with bounds, which finds the same family without visiting
// every combination.
class MeldPacking final {
public:
    void Choose(const std::vector<uint64_t>& candidates, uint64_t hand);

    // Ascending candidate indices of the chosen family.
    const std::vector<int>& Chosen() const { return _chosen; }
    uint64_t Covered() const { return _covered; }
    DeadwoodScore Score() const { return _best; }

private:
    void BuildBuckets();
    void Walk(uint64_t remaining, DeadwoodScore dead);
    bool CanComplete(uint64_t remaining, int afterIndex);
    // Cards no candidate from this index on can cover are deadwood from the start.
    void StartWalk(uint64_t remaining, int afterIndex);

    const std::vector<uint64_t>* _masks { nullptr };
    std::vector<int> _bucketStart;
    std::vector<int> _bucketItems;
    std::vector<uint64_t> _coverableFrom;
    std::vector<int> _chosen;
    uint64_t _covered { 0 };
    DeadwoodScore _best;
    bool _afterDiscard { false };
    bool _hasBest { false };
    // Feasibility mode: stop as soon as a completion reaches _best.
    bool _reachMode { false };
    bool _reached { false };
    int _afterIndex { -1 };
};

// The best arrangement over every valid meld of a hand, jokers wild: sets of three or
// four cards of one rank, runs of three or more cards of one suit without wrapping
// (ace low). Jokers are counted, not named: each meld records how many it needs and
// how many more it could take, and jokers left at the end fill the spare places.
class FullMeldSearch final {
public:
    struct Meld {
        uint64_t cards { 0 };
        bool isRun { false };
        int jokers { 0 };
        int spare { 0 };
    };

    // Looks only for arrangements strictly better than the bound; Found() tells whether one exists.
    void Solve(uint64_t nonJokers, int jokerCount, const DeadwoodScore& bound);

    bool Found() const { return _found; }
    DeadwoodScore Score() const { return _best; }
    // The chosen melds, each with the number of jokers it holds after the spare ones were placed.
    const std::vector<Meld>& Melds() const { return _bestMelds; }

private:
    void Walk(uint64_t remaining, int jokersLeft, int spare, DeadwoodScore dead);
    void TryMeld(uint64_t remaining, int jokersLeft, int spare, const DeadwoodScore& dead, const Meld& meld);
    void Finish(int jokersLeft, int spare, DeadwoodScore dead);

    std::vector<Meld> _stack;
    std::vector<Meld> _bestMelds;
    DeadwoodScore _best;
    bool _found { false };
};

}

namespace qb {

// The card masks registered so far, for dropping duplicates: a plain scan while there
// are few, an open-addressing table once there are many.
class CardMaskSet final {
public:
    void Clear();
    // False when the mask was already there.
    bool Insert(uint64_t mask);

private:
    static constexpr size_t ScanLimit = 24;
    bool InsertHashed(uint64_t mask);
    void Grow();

    std::vector<uint64_t> _items;
    std::vector<uint64_t> _table;
};

}
