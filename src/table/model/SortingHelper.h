#pragma once

#include "engine/Event.h"
#include "table/model/CardData.h"
#include "table/model/MeldSearch.h"
#include "table/model/SortedGroup.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qb {

// A free search's chosen melds, deadwood cards and deadwood sum. It is a copy: the
// solver's next search does not change it.
struct SortingResult {
    std::vector<SortedGroup> bestResults;
    std::vector<CardData> deadwoodCards;
    int deadwood { 0 };
};

// Finds the arrangement of a hand into melds and deadwood that leaves the least deadwood,
// preferring one that leaves at most one card unmatched (gin). Sort chooses among every
// run and set the cards can form, jokers wild; FindGroups only among melds of cards that
// lie next to each other in the hand's order. Main thread only.
class SortingHelper final {
public:
    // Deadwood sum and the value of the highest deadwood card (0 without deadwood).
    static inline engine::Event<int, int> DeadwoodUpdated;
    static inline engine::Event<const std::vector<SortedGroup>&, const std::vector<CardData>&> SortFinished;
    static inline engine::Event<const std::vector<SortedGroup>&, const std::vector<CardData>&> FindGroupsFinished;

    SortingResult Sort(const std::vector<CardData>& cards, bool updateDeadwood);
    // The free search alone, raising no event: what a claim from these cards would hold.
    SortingResult Arrange(const std::vector<CardData>& cards);
    void FindGroups(const std::vector<CardData>& cards, bool updateDeadwood);

    const std::vector<SortedGroup>& BestResults() const { return _bestResults; }
    const std::vector<CardData>& DeadwoodCards() const { return _deadwoodCards; }
    int Deadwood() const { return _deadwood; }
    int DeadwoodCount() const { return _deadwoodCount; }
    bool GinFound() const { return _ginFound; }

    // Orders as "less than" predicates. Suit order: suit number, then rank. Rank-descending
    // and deadwood order put jokers last, by id; deadwood order is rank ascending, then suit.
    static bool SortOnSuits(const CardData& a, const CardData& b);
    static bool SortOnNumbers(const CardData& a, const CardData& b) { return a.Number() < b.Number(); }
    static bool SortOnNumbersDesc(const CardData& a, const CardData& b);
    static bool SortDeadwood(const CardData& a, const CardData& b);

private:
    // A meld's card ids in meld order; no meld of a valid hand holds more than 15 cards.
    struct MeldCards {
        std::array<uint8_t, 16> ids {};
        uint8_t size { 0 };
        uint64_t mask { 0 };

        void Add(int id)
        {
            ids[size++] = static_cast<uint8_t>(id);
            mask |= CardMask::Bit(id);
        }
    };
    // What a candidate keeps beside its mask and positions. The free search's candidates all
    // follow one layout (LayOut), so their cards are worked out only for the melds chosen.
    struct Candidate {
        uint8_t size { 0 };
        bool isRun { false };
        // Its two jokers are listed in the reverse of the hand's order.
        bool jokersReversed { false };
    };

    void Reset();
    bool AcceptHand(const char* search);
    void CreateSortedGroup(const MeldCards& cards, bool isRun);
    bool IsNew(uint64_t mask, uint16_t positions);
    void Store(uint64_t mask, uint16_t positions, Candidate candidate);
    void StoreIfNew(uint64_t mask, uint16_t positions, Candidate candidate);

    void FindRuns();
    // The ranks (0-12) one suit holds, lowest first.
    using SuitRanks = std::array<int, 13>;
    void FindRunsFrom(int block, const SuitRanks& ranks, int first, int count);
    void FindSets();
    void GenerateGroupsFromSets(size_t runs);
    void AddJokersToRuns(size_t runs);
    void CloneDoubleJokers(size_t found);
    void CreateTwoJokerGroups();
    void FindRunsInHandOrder();
    void FindSetsInHandOrder();

    void ChooseGroups();
    void ChooseWithEveryMeld();
    void ChooseKnowingTheBest();
    void AcceptEveryMeldChoice();
    int CandidateHolding(uint64_t mask, bool isRun);
    MeldCards LayOut(uint64_t mask, Candidate candidate) const;
    MeldCards CardsOf(size_t index) const;
    void Accept(const std::vector<int>& chosen, uint64_t covered);
    void KeepGroups(size_t count);
    void FillGroup(SortedGroup& group, int index) const;
    void RaiseDeadwoodUpdated() const;

    std::vector<Candidate> _candidates;
    // The hand-order search's candidates' cards, in the order it met them.
    std::vector<MeldCards> _handOrderCards;
    std::vector<uint64_t> _candidateMasks;
    // The candidates' cards by their positions in the hand, which mean something only when
    // the hand is small enough to name its cards so. The duplicates are then found by them,
    // one bit per set of positions: four cache lines, cleared for each search.
    std::vector<uint16_t> _candidatePositions;
    std::array<uint64_t, (1 << LeastDeadwood::MaxCards) / 64> _registered {};
    bool _positioned { false };
    CardMaskSet _candidateMap;
    // Refilled in place by each search, so the groups' storage outlives it.
    std::vector<SortedGroup> _bestResults;
    std::vector<SortedGroup> _spareGroups;
    std::vector<int> _everyMeldChoice;
    // The hand-order search works on the cards as given; the free search on the hand mask.
    std::vector<CardData> _cards;
    std::vector<CardData> _allCards;
    std::vector<CardData> _jokers;
    std::vector<CardData> _deadwoodCards;
    uint64_t _handMask { 0 };
    int _deadwood { 0 };
    int _deadwoodCount { 0 };
    bool _ginFound { false };
    MeldPacking _packing;
    LeastDeadwood _least;
    FullMeldSearch _fullSearch;
};

}
