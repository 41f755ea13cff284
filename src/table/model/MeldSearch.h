#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

// A set of distinct cards as a 64-bit mask: bit n is the card with id n (0-53).
namespace CardMask {

constexpr uint64_t Bit(int id) { return uint64_t { 1 } << id; }
constexpr uint64_t Jokers = Bit(52) | Bit(53);
constexpr int MaxId = 53;
constexpr int RanksPerSuit = 13;
constexpr uint32_t SuitBits = (1u << RanksPerSuit) - 1;

// The ranks (0-12) of which the cards hold at least one, two or three, one bit per rank.
constexpr uint32_t RanksHeld(uint64_t cards)
{
    return static_cast<uint32_t>((cards | cards >> RanksPerSuit | cards >> (2 * RanksPerSuit) | cards >> (3 * RanksPerSuit)) & SuitBits);
}

constexpr uint32_t RanksHeldTwice(uint64_t cards)
{
    const uint64_t a = cards, b = cards >> RanksPerSuit, c = cards >> (2 * RanksPerSuit), d = cards >> (3 * RanksPerSuit);
    return static_cast<uint32_t>(((a & b) | (a & c) | (a & d) | (b & c) | (b & d) | (c & d)) & SuitBits);
}

constexpr uint32_t RanksHeldThrice(uint64_t cards)
{
    const uint64_t a = cards, b = cards >> RanksPerSuit, c = cards >> (2 * RanksPerSuit), d = cards >> (3 * RanksPerSuit);
    return static_cast<uint32_t>(((a & b & c) | (a & b & d) | (a & c & d) | (b & c & d)) & SuitBits);
}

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

// The branches a search has walked, by what they start from, with the deadwood they
// started with: a later branch from the same start whose deadwood is no better has
// nothing new to offer. Stamped, so a new search starts empty without clearing; when it
// is half full, later branches are walked without being remembered.
class WalkedBranches final {
public:
    void Clear();
    // True when a branch from this start with deadwood no better than this one was walked;
    // otherwise remembers this one.
    bool Seen(uint64_t start, const DeadwoodScore& dead);

private:
    struct Entry {
        uint64_t start { 0 };
        uint32_t stamp { 0 };
        int16_t sum { 0 };
        int16_t afterDiscard { 0 };
    };
    static constexpr size_t Size = 1024;
    std::vector<Entry> _entries;
    uint32_t _stamp { 0 };
    size_t _count { 0 };
};

// The best deadwood that families of given melds can leave of any part of one hand of at
// most eleven cards. Cards are named by their position in the hand, by rank and then
// suit, so the jokers come last and the melds met from the lowest card leave few
// different parts behind. Jokers are interchangeable: a part holding one of two jokers is
// worked out as holding the first, which is exact for melds that come in pairs differing
// only in their joker. A part is worked out when it is first asked for, together with the
// same cards holding fewer jokers.
class LeastDeadwood final {
public:
    static constexpr int MaxCards = 11;

    // Names the hand's cards by position; false, with nothing to ask afterwards, when the
    // hand holds more than MaxCards cards.
    bool Place(uint64_t hand);
    uint16_t PositionsOf(uint64_t cards) const;
    uint16_t PositionOf(int id) const { return _positionOfId[static_cast<size_t>(id)]; }
    // Takes the melds, by position; they must stay as they are while the answers are asked for.
    void Prepare(const std::vector<uint16_t>& melds);
    uint64_t Hand() const { return _hand; }
    uint16_t AllPositions() const { return _all; }
    const std::vector<uint16_t>& MeldPositions() const { return *_meldPositions; }
    // The best score of the whole hand, and of the cards at some of its positions when the
    // others are melded.
    DeadwoodScore Best() { return BestOf(_all); }
    DeadwoodScore BestOf(uint16_t positions);
    bool Knows(uint16_t positions) const { return _least[Canonical(positions)] != Unknown; }
    // Whether an arrangement over every valid meld of the hand, jokers wild, scores strictly
    // better than the given score of the melds taken.
    bool EveryMeldBeats(const DeadwoodScore& score);

    // The ascending indices of the melds taken that make the family scoring the best of the
    // whole hand whose index list is the least; empty when that best takes no meld.
    void LeastFamilyOfBest(std::vector<int>& family);

private:
    static constexpr uint16_t Unknown = 0xFFFF;

    // A meld's cards other than jokers, and how many jokers it holds.
    struct Shape {
        uint16_t cards { 0 };
        uint8_t jokers { 0 };
    };

    uint16_t Canonical(uint16_t part) const;
    int JokersIn(uint16_t part) const;
    void ListMissingShapes(int jokers);
    size_t RunWindow(int id) const;
    void AddShape(size_t low, unsigned name, int held, unsigned sameSuit);
    void GroupShapes();
    void Solve(uint16_t part);
    // The packed answers of some cards with each number of jokers up to Jokers.
    template <int Jokers>
    struct Tiers {
        std::array<int, Jokers + 1> least {};
        std::array<int, Jokers + 1> afterThrow {};
    };
    template <int Jokers>
    void SolveUpTo(uint16_t numbers);
    template <int Jokers, int ShapeJokers>
    void TryShapes(uint16_t numbers, size_t low, Tiers<Jokers>& answers);
    // The part of these cards, none a joker, and the first Jokers jokers.
    template <int Jokers>
    size_t PartOf(uint16_t numbers) const
    {
        if constexpr (Jokers == 0)
            return numbers;
        return numbers | _jokerBits[Jokers];
    }
    // Offers each shape that starts at the lowest of a part's cards and that its cards and
    // jokers can fill, with what the part keeps beside it, until the visitor returns true;
    // tells whether it did. The part is given as its cards, the position of the lowest and
    // its jokers, which the callers have already worked out.
    template <typename Visit>
    bool AnyShapeOfLowest(uint16_t numbers, size_t low, int jokers, Visit&& visit) const;
    // The least families of a part, each packed as its candidates' indices (all ones for no
    // meld), by the joker the part holds when it holds one of two: the part is worked out as
    // holding the first, but a meld taking the joker is a different candidate for either
    // joker. Both alike when the part holds no joker or both.
    struct Families {
        uint64_t holdingFirst { ~uint64_t { 0 } };
        uint64_t holdingSecond { ~uint64_t { 0 } };

        void KeepLesser(const Families& other)
        {
            holdingFirst = std::min(holdingFirst, other.holdingFirst);
            holdingSecond = std::min(holdingSecond, other.holdingSecond);
        }
    };
    template <bool SumOnly>
    Families LeastFamiliesFrom(uint16_t part);
    template <bool SumOnly>
    Families LeastFamiliesKeeping(uint16_t part, size_t low, int answer);
    void JoinShape(Families& least, const Shape& shape, int jokers, const Families& rest) const;
    uint64_t WithCandidate(uint64_t family, uint16_t meld) const;
    template <bool SumOnly>
    int AnswerOf(uint16_t part) const;

    std::array<uint16_t, 64> _positionOfId {};
    std::array<uint8_t, MaxCards> _idAt {};
    std::array<uint8_t, MaxCards> _value {};
    uint64_t _hand { 0 };
    uint16_t _all { 0 };
    uint16_t _numbers { 0 };
    int _numberCount { 0 };
    // The position of each rank's first card.
    uint16_t _rankStarts { 0 };
    bool _afterDiscard { false };
    bool _bothJokers { false };
    const std::vector<uint16_t>* _meldPositions { nullptr };
    bool BeatenWith(const Shape& first, const Shape& other, const DeadwoodScore& score);
    uint64_t IdsOf(uint16_t positions) const;
    bool RestBeats(uint16_t rest, const DeadwoodScore& score);
    bool WalkBeats(uint16_t part, int deadLeast, int deadThrow);
    // The packed answer the hand is judged by; the smaller beats.
    int KeyOf(int least, int afterThrow) const { return _afterDiscard ? afterThrow : least; }
    // Parts a walk may visit before it gives way, and the packed score it must beat.
    static constexpr int WalkBudget = 64;
    int _walkBudget { 0 };
    int _target { 0 };

    // Shapes as found, then grouped by their lowest card and their jokers.
    std::vector<Shape> _found;
    std::vector<Shape> _shapes;
    // The valid melds holding a joker that the melds taken lack, those holding one first.
    std::vector<Shape> _missing;
    size_t _missingWithOneJoker { 0 };
    // Shapes are grouped by their lowest card and, within it, by the jokers they hold, so a
    // part looks only at the shapes its jokers can fill.
    static constexpr size_t JokerCounts = 3;
    static constexpr size_t ShapeGroups = MaxCards * JokerCounts;
    // The positions of the first jokers, by how many are held.
    std::array<uint16_t, JokerCounts> _jokerBits {};
    static size_t GroupOf(const Shape& shape)
    {
        return static_cast<size_t>(std::countr_zero(shape.cards)) * JokerCounts + shape.jokers;
    }
    std::array<uint16_t, ShapeGroups + 1> _shapeStart {};
    // Packed answers per part, worked out together: the least sum, then the largest
    // highest card; and what is left after the best throw, then the least card thrown.
    // Unknown until worked out.
    std::array<uint16_t, 1 << MaxCards> _least {};
    std::array<uint16_t, 1 << MaxCards> _afterThrow {};
    // The parts met while looking for the least family, each beside itself met when only the
    // sum left counts, and the least family found for each.
    static constexpr size_t States = size_t { 2 } << MaxCards;
    std::array<uint64_t, States / 64> _met {};
    std::array<Families, States> _leastFamilies {};
    // The index of the meld taken at each set of positions, as last filled: an entry is the
    // meld's only when the meld at that index lies at those positions.
    std::array<uint16_t, size_t { 1 } << MaxCards> _candidateAt {};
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
    // The same choice when its score is known beforehand: the target is one no family can
    // beat. False, with nothing chosen, when no family reaches it.
    bool ChooseReaching(const std::vector<uint64_t>& candidates, uint64_t hand, const DeadwoodScore& target);
    // The same choice when the target is the best score of the candidates, which the
    // bound, prepared for the same hand and candidates, knows.
    bool ChooseReachingBest(const std::vector<uint64_t>& candidates, LeastDeadwood& bound);

    // Ascending candidate indices of the chosen family.
    const std::vector<int>& Chosen() const { return _chosen; }
    uint64_t Covered() const { return _covered; }
    DeadwoodScore Score() const { return _best; }

private:
    void Prepare(const std::vector<uint64_t>& candidates, uint64_t hand);
    void BuildBuckets();
    void WalkFrom(uint64_t hand);
    void Walk(uint64_t remaining, DeadwoodScore dead);
    void Arrive(const DeadwoodScore& dead);
    bool Descend();
    size_t NextReaching(size_t next, uint64_t covered, uint16_t left);
    static constexpr size_t ManyCandidates = 20;
    static constexpr size_t LeftToTheBound = ~size_t { 0 };

    const std::vector<uint64_t>* _masks { nullptr };
    // Candidates grouped by their lowest card, in registration order within each group.
    std::array<int, 65> _bucketStart {};
    std::vector<uint64_t> _bucketMasks;
    std::vector<int> _bucketIndices;
    LeastDeadwood* _bound { nullptr };
    uint64_t _hand { 0 };
    std::vector<int> _path;
    std::vector<int> _sortedPath;
    std::vector<int> _chosen;
    uint64_t _covered { 0 };
    DeadwoodScore _best;
    bool _afterDiscard { false };
    bool _hasBest { false };
    bool _found { false };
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
    // Where a walk stands: the cards still to place, the jokers left, the places the melds
    // so far could still give a joker, and the deadwood decided.
    struct Branch {
        uint64_t remaining { 0 };
        int jokersLeft { 0 };
        int spare { 0 };
        DeadwoodScore dead;
    };

    bool LeftBeyondReach(uint64_t remaining, int jokersLeft, DeadwoodScore dead) const;
    bool AlreadyWalked(uint64_t remaining, int jokersLeft, int spare, const DeadwoodScore& dead);
    void Walk(uint64_t remaining, int jokersLeft, int spare, DeadwoodScore dead);
    bool TryRuns(const Branch& branch);
    bool TrySets(const Branch& branch);
    bool TryMeld(const Branch& branch, const Meld& meld);
    void Finish(int jokersLeft, int spare, DeadwoodScore dead);

    WalkedBranches _walked;
    std::vector<Meld> _stack;
    std::vector<Meld> _bestMelds;
    DeadwoodScore _best;
    bool _found { false };
};

}

namespace qb {

// The card masks registered so far, for dropping duplicates: an open-addressing table
// whose slots are stamped with the search that filled them, so clearing it is one step.
class CardMaskSet final {
public:
    void Clear();
    // False when the mask was already there.
    bool Insert(uint64_t mask);

private:
    struct Slot {
        uint64_t mask { 0 };
        uint32_t stamp { 0 };
    };
    bool InsertHashed(uint64_t mask);
    void Grow();

    std::vector<uint64_t> _items;
    std::vector<Slot> _table;
    uint32_t _stamp { 0 };
};

}
