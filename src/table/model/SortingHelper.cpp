#include "table/model/SortingHelper.h"

#include "engine/Debug.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <string>

namespace qb {

namespace {

using CardMask::RanksHeld;
using CardMask::RanksHeldThrice;
using CardMask::RanksHeldTwice;

constexpr int King = 13;

int RankOf(int id) { return id % 13 + 1; }

// Each id's text followed by a comma, its length in the last byte: a meld's hash is built
// by copying whole entries, with no branch on how many digits an id has.
constexpr auto IdTexts = [] {
    std::array<std::array<char, 4>, CardData::DeckWithJokers> texts {};
    for (int id = 0; id < CardData::DeckWithJokers; ++id) {
        auto& text = texts[static_cast<size_t>(id)];
        size_t length = 0;
        if (id >= 10)
            text[length++] = static_cast<char>('0' + id / 10);
        text[length++] = static_cast<char>('0' + id % 10);
        text[length++] = ',';
        text[3] = static_cast<char>(length);
    }
    return texts;
}();

// The meld's ids in ascending order, joined by commas: read off its mask, which lists them so.
void WriteHash(uint64_t cards, std::string& hash)
{
    // Room for a whole entry after the last id's text.
    std::array<char, 16 * 3 + 1> text {};
    char* end = text.data();
    for (; cards != 0; cards &= cards - 1) {
        const auto& entry = IdTexts[static_cast<size_t>(std::countr_zero(cards))];
        std::memcpy(end, entry.data(), entry.size());
        end += entry[3];
    }
    hash.assign(text.data(), end == text.data() ? end : end - 1);
}

// Id blocks in suit-number order: clubs, diamonds, hearts, spades.
constexpr std::array<int, 4> BlocksBySuit { 39, 26, 0, 13 };

// Which suits hold the rank, one bit per suit in suit-number order: walking its bits visits
// the rank's cards without a branch per suit that the hand decides.
uint32_t SuitsHolding(uint64_t cards, int rank)
{
    uint64_t column = cards >> rank;
    return static_cast<uint32_t>((column >> 39 & 1) | (column >> 25 & 2) | (column << 2 & 4) | (column >> 10 & 8));
}

int IdInSuitOrder(uint32_t suits, int rank) { return BlocksBySuit[static_cast<size_t>(std::countr_zero(suits))] + rank; }

// The highest of the ranks, taken out of them.
int TakeHighest(uint32_t& ranks)
{
    int rank = 31 - std::countl_zero(ranks);
    ranks ^= 1u << rank;
    return rank;
}

using Deck = std::array<CardData, CardData::DeckWithJokers>;

// Every card by its id, made once: copying a card is cheaper than working out its suit again.
const Deck& WholeDeck()
{
    static const Deck deck = [] {
        Deck cards;
        for (int id = 0; id < CardData::DeckWithJokers; ++id)
            cards[static_cast<size_t>(id)] = CardData(id);
        return cards;
    }();
    return deck;
}

// Whether a run can start in a suit holding these ranks: without jokers it needs three ranks
// in a row, with them two cards no further apart than the jokers can bridge.
bool MayHoldRun(uint32_t suit, int jokers)
{
    if (jokers == 0)
        return (suit & suit >> 1 & suit >> 2) != 0;
    uint32_t bridged = suit >> 1 | suit >> 2 | (jokers == 2 ? suit >> 3 : 0);
    return (suit & bridged) != 0;
}

int HighestValue(const std::vector<CardData>& cards)
{
    int highest = 0;
    for (const auto& card : cards)
        highest = std::max(highest, card.Sum());
    return highest;
}

int TotalValue(const std::vector<CardData>& cards)
{
    int total = 0;
    for (const auto& card : cards)
        total += card.Sum();
    return total;
}

}

bool SortingHelper::SortOnSuits(const CardData& a, const CardData& b)
{
    if (a.Suit() != b.Suit())
        return a.Suit() < b.Suit();
    return SortOnNumbers(a, b);
}

bool SortingHelper::SortOnNumbersDesc(const CardData& a, const CardData& b)
{
    if (a.IsJoker() || b.IsJoker())
        return a.IsJoker() == b.IsJoker() ? a.Id() < b.Id() : b.IsJoker();
    if (a.Number() != b.Number())
        return a.Number() > b.Number();
    return a.Suit() < b.Suit();
}

bool SortingHelper::SortDeadwood(const CardData& a, const CardData& b)
{
    if (a.IsJoker() || b.IsJoker())
        return a.IsJoker() == b.IsJoker() ? a.Id() < b.Id() : b.IsJoker();
    if (a.Number() != b.Number())
        return a.Number() < b.Number();
    return a.Suit() < b.Suit();
}

SortingResult SortingHelper::Sort(const std::vector<CardData>& cards, bool updateDeadwood)
{
    SortingResult result = Arrange(cards);
    if (updateDeadwood)
        RaiseDeadwoodUpdated();
    SortFinished.Raise(_bestResults, _deadwoodCards);
    return result;
}

SortingResult SortingHelper::Arrange(const std::vector<CardData>& cards)
{
    Reset();
    _jokers.clear();
    _allCards = cards;
    for (const auto& card : cards)
        if (card.IsJoker())
            _jokers.push_back(card);
    bool valid = AcceptHand("Sort");
    _positioned = valid && _least.Place(_handMask);
    if (valid) {
        // The runs come first, so the stages after them can skip them or visit them alone.
        FindRuns();
        const size_t runs = _candidates.size();
        FindSets();
        const size_t found = _candidates.size();
        GenerateGroupsFromSets(runs);
        if (!_jokers.empty())
            AddJokersToRuns(runs);
        if (_jokers.size() == 2) {
            CloneDoubleJokers(found);
            CreateTwoJokerGroups();
        }
    }
    if (_positioned)
        ChooseKnowingTheBest();
    else if (valid && !_jokers.empty())
        ChooseWithEveryMeld();
    else
        ChooseGroups();
    return { _bestResults, _deadwoodCards, _deadwood };
}

void SortingHelper::FindGroups(const std::vector<CardData>& cards, bool updateDeadwood)
{
    Reset();
    _cards = cards;
    _allCards = cards;
    bool valid = AcceptHand("FindGroups");
    auto step = [](const char* name, auto&& run) {
        try {
            run();
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("Exception at ") + name);
            engine::Debug::LogError(error.what());
        }
    };
    if (valid) {
        step("FindRuns", [this] { FindRunsInHandOrder(); });
        step("FindSets", [this] { FindSetsInHandOrder(); });
    }
    step("ChooseGroups", [this] { ChooseGroups(); });
    if (updateDeadwood)
        RaiseDeadwoodUpdated();
    FindGroupsFinished.Raise(_bestResults, _deadwoodCards);
}

void SortingHelper::Reset()
{
    _cards.clear();
    _allCards.clear();
    _candidates.clear();
    _candidateMasks.clear();
    _registered.fill(0);
    _candidatePositions.clear();
    _handOrderCards.clear();
    _positioned = false;
    _candidateMap.Clear();
    _deadwoodCards.clear();
    _handMask = 0;
}

// Every card must be a distinct id of the deck; anything else gets no melds at all.
bool SortingHelper::AcceptHand(const char* search)
{
    for (const auto& card : _allCards) {
        int id = card.Id();
        if (id < 0 || id > CardMask::MaxId || (_handMask & CardMask::Bit(id)) != 0) {
            engine::Debug::LogError(std::string("Refused hand at ") + search + ": card id " + std::to_string(id)
                + " is outside 0-53 or repeated");
            return false;
        }
        _handMask |= CardMask::Bit(id);
    }
    return true;
}

// A hand-order candidate with the same cards as an earlier one is dropped; the earlier one
// keeps its place and its run flag. Its cards are kept as met: no rule lays them out.
void SortingHelper::CreateSortedGroup(const MeldCards& cards, bool isRun)
{
    uint16_t positions = 0;
    for (int i = 0; i < cards.size; ++i)
        positions |= _least.PositionOf(cards.ids[static_cast<size_t>(i)]);
    if (!IsNew(cards.mask, positions))
        return;
    Store(cards.mask, positions, { cards.size, isRun, false });
    _handOrderCards.push_back(cards);
}

// Marks the cards as met; false when an earlier candidate holds the same cards. The
// positions count only when the hand is positioned, the mask otherwise.
bool SortingHelper::IsNew(uint64_t mask, uint16_t positions)
{
    if (!_positioned)
        return _candidateMap.Insert(mask);
    uint64_t bit = uint64_t { 1 } << (positions % 64);
    uint64_t& word = _registered[positions / 64];
    if ((word & bit) != 0)
        return false;
    word |= bit;
    return true;
}

// Inlined into each finder: as a call, the registers saved around the lists' growth path
// cost more than the three stores themselves.
[[gnu::always_inline]] inline void SortingHelper::Store(uint64_t mask, uint16_t positions, Candidate candidate)
{
    _candidates.push_back(candidate);
    _candidateMasks.push_back(mask);
    _candidatePositions.push_back(positions);
}

// A free-search candidate with the same cards as an earlier one is dropped; the earlier
// one keeps its place, its run flag and its layout.
[[gnu::always_inline]] inline void SortingHelper::StoreIfNew(uint64_t mask, uint16_t positions, Candidate candidate)
{
    if (IsNew(mask, positions))
        Store(mask, positions, candidate);
}

// Runs in suit order: from each card, the following cards of its suit one rank apart,
// or two or three apart while spare jokers can fill the gap.
void SortingHelper::FindRuns()
{
    int jokers = static_cast<int>(_jokers.size());
    for (int block : BlocksBySuit) {
        auto suit = static_cast<uint32_t>((_handMask >> block) & 0x1FFF);
        if (!MayHoldRun(suit, jokers))
            continue;
        SuitRanks ranks {};
        int count = 0;
        for (uint32_t bits = suit; bits != 0; bits &= bits - 1)
            ranks[static_cast<size_t>(count++)] = std::countr_zero(bits);
        for (int first = 0; first + 1 < count; ++first)
            // No run starts at a card whose next one lies further than the jokers can bridge.
            if (ranks[static_cast<size_t>(first + 1)] - ranks[static_cast<size_t>(first)] <= jokers + 1)
                FindRunsFrom(block, ranks, first, count);
    }
}

// The runs that start at the suit's card `first` of the `count` ranks it holds. The spare
// jokers fill the gaps in the hand's order, and a two-card run takes the hand's first joker.
void SortingHelper::FindRunsFrom(int block, const SuitRanks& ranks, int first, int count)
{
    int jokers = static_cast<int>(_jokers.size());
    int spareTaken = 0;
    uint64_t mask = 0;
    uint16_t positions = 0;
    uint8_t size = 0;
    auto add = [&](int id) {
        mask |= CardMask::Bit(id);
        positions |= _least.PositionOf(id);
        ++size;
    };
    add(block + ranks[static_cast<size_t>(first)]);
    for (int k = first + 1; k < count; ++k) {
        int rank = ranks[static_cast<size_t>(k)];
        int gap = rank - ranks[static_cast<size_t>(k - 1)];
        if (gap == 1) {
            add(block + rank);
            if (size == 2 && jokers > 0) {
                int joker = _jokers[0].Id();
                StoreIfNew(mask | CardMask::Bit(joker), static_cast<uint16_t>(positions | _least.PositionOf(joker)),
                    { 3, true, false });
            }
        } else {
            int spare = jokers - spareTaken;
            if (spare == 0)
                break;
            if (gap == 2) {
                add(_jokers[static_cast<size_t>(spareTaken++)].Id());
            } else if (gap == 3 && spare == 2) {
                add(_jokers[static_cast<size_t>(spareTaken++)].Id());
                add(_jokers[static_cast<size_t>(spareTaken++)].Id());
            } else {
                break;
            }
            add(block + rank);
        }
        if (size >= 3)
            StoreIfNew(mask, positions, { size, true, false });
    }
}

// Sets in rank-descending order: the cards of one rank in suit order, the first two with
// the hand's first joker, the first three, and all four. Only ranks held often enough to
// make one are visited.
void SortingHelper::FindSets()
{
    if ((_handMask & ~CardMask::Jokers) == 0) {
        engine::Debug::Log("Cards are empty or null at FindSets");
        return;
    }
    const uint32_t ranks = _jokers.empty() ? RanksHeldThrice(_handMask) : RanksHeldTwice(_handMask);
    for (uint32_t left = ranks; left != 0;) {
        const int rank = TakeHighest(left);
        uint64_t mask = 0;
        uint16_t positions = 0;
        uint8_t size = 0;
        for (uint32_t suits = SuitsHolding(_handMask, rank); suits != 0; suits &= suits - 1) {
            int id = IdInSuitOrder(suits, rank);
            mask |= CardMask::Bit(id);
            positions |= _least.PositionOf(id);
            ++size;
            if (size == 2 && !_jokers.empty()) {
                int joker = _jokers[0].Id();
                StoreIfNew(mask | CardMask::Bit(joker), static_cast<uint16_t>(positions | _least.PositionOf(joker)),
                    { 3, false, false });
            }
            if (size >= 3)
                StoreIfNew(mask, positions, { size, false, false });
        }
    }
}

// The variants of each joker-free set: a four without one of its cards, or a three with a
// joker for one of its cards or beside them. The sets follow the first `runs` candidates.
void SortingHelper::GenerateGroupsFromSets(size_t runs)
{
    const size_t snapshot = _candidates.size();
    for (size_t k = runs; k < snapshot; ++k) {
        const uint64_t set = _candidateMasks[k];
        if ((set & CardMask::Jokers) != 0)
            continue;
        const uint16_t positions = _candidatePositions[k];
        // The set's cards in suit order.
        std::array<int, 4> ids {};
        const int rank = std::countr_zero(set) % 13;
        size_t size = 0;
        for (uint32_t suits = SuitsHolding(set, rank); suits != 0; suits &= suits - 1)
            ids[size++] = IdInSuitOrder(suits, rank);
        auto without = [&](size_t at) { return std::pair(set & ~CardMask::Bit(ids[at]), static_cast<uint16_t>(positions & ~_least.PositionOf(ids[at]))); };
        if (size == 4) {
            for (size_t leaveOut : { 2, 1, 0 }) {
                auto [smaller, at] = without(leaveOut);
                StoreIfNew(smaller, at, { 3, false, false });
            }
        } else if (size == 3 && !_jokers.empty()) {
            for (size_t leaveOut = 0; leaveOut < 3; ++leaveOut) {
                auto [smaller, at] = without(leaveOut);
                for (const auto& joker : _jokers)
                    StoreIfNew(smaller | CardMask::Bit(joker.Id()), static_cast<uint16_t>(at | _least.PositionOf(joker.Id())),
                        { 3, false, false });
            }
            for (const auto& joker : _jokers)
                StoreIfNew(set | CardMask::Bit(joker.Id()), static_cast<uint16_t>(positions | _least.PositionOf(joker.Id())),
                    { 4, false, false });
        }
    }
}

// Each run a joker can lengthen, with it after the top or, when the top is a king, before
// the bottom. A joker in front gives the same cards as one after the top, so it is tried
// only when the top cannot take it. The runs are the first `runs` candidates; a finder's
// run holds no joker beyond the top, and only the hand's first joker.
void SortingHelper::AddJokersToRuns(size_t runs)
{
    for (size_t k = 0; k < runs; ++k) {
        const uint64_t run = _candidateMasks[k];
        const uint8_t size = _candidates[k].size;
        // A run's cards are of one suit, so its ids rise with its ranks: the jokers it
        // holds beyond the span of its cards lie past the top.
        int highest = 63 - std::countl_zero(run & ~CardMask::Jokers);
        int span = highest - std::countr_zero(run) + 1;
        bool atTop = RankOf(highest) + (size - span) < King;
        // A run that reaches the king starts at rank 14 - size: below an ace a joker fits.
        if (!atTop && size > 12)
            continue;
        // In front of the joker the run holds already, it lists the jokers reversed.
        bool reversed = !atTop && (run & CardMask::Jokers) != 0;
        for (const auto& joker : _jokers) {
            int id = joker.Id();
            if ((run & CardMask::Bit(id)) == 0)
                StoreIfNew(run | CardMask::Bit(id), static_cast<uint16_t>(_candidatePositions[k] | _least.PositionOf(id)),
                    { static_cast<uint8_t>(size + 1), true, reversed });
        }
    }
}

// Gives every one-joker meld a twin with the other joker, so two melds can each use one.
// Only the first `found` candidates, those the finders laid out, can lack their twin: the
// set variants and the lengthened runs were each tried with both jokers.
void SortingHelper::CloneDoubleJokers(size_t found)
{
    for (size_t k = 0; k < found; ++k) {
        uint64_t jokers = _candidateMasks[k] & CardMask::Jokers;
        if (jokers == 0 || jokers == CardMask::Jokers)
            continue;
        int joker = jokers == CardMask::Bit(CardData::Joker1) ? CardData::Joker1 : CardData::Joker2;
        int other = CardData::GetAlternateJokerId(joker);
        auto positions = static_cast<uint16_t>((_candidatePositions[k] & ~_least.PositionOf(joker)) | _least.PositionOf(other));
        StoreIfNew(_candidateMasks[k] ^ CardMask::Jokers, positions, _candidates[k]);
    }
}

void SortingHelper::CreateTwoJokerGroups()
{
    const uint32_t ranks = RanksHeld(_handMask);
    const uint64_t jokers = CardMask::Bit(_jokers[0].Id()) | CardMask::Bit(_jokers[1].Id());
    const auto jokerPositions = static_cast<uint16_t>(_least.PositionOf(_jokers[0].Id()) | _least.PositionOf(_jokers[1].Id()));
    for (uint32_t left = ranks; left != 0;) {
        const int rank = TakeHighest(left);
        for (uint32_t suits = SuitsHolding(_handMask, rank); suits != 0; suits &= suits - 1) {
            int id = IdInSuitOrder(suits, rank);
            StoreIfNew(CardMask::Bit(id) | jokers, static_cast<uint16_t>(_least.PositionOf(id) | jokerPositions),
                { 3, false, false });
        }
    }
}

void SortingHelper::FindRunsInHandOrder()
{
    for (size_t i = 0; i + 1 < _cards.size(); ++i) {
        MeldCards group;
        int lastRank = 0;
        CardSuit lastSuit = CardSuit::Joker;
        int jokersAfter = 0;
        bool hasNumber = false;
        for (size_t k = i; k < _cards.size(); ++k) {
            const CardData& card = _cards[k];
            bool joins = k == i;
            if (!joins && card.IsJoker())
                joins = (hasNumber ? lastRank + jokersAfter : 0) < King;
            else if (!joins)
                joins = !hasNumber || (card.Suit() == lastSuit && card.Number() == lastRank + 1 + jokersAfter);
            if (!joins)
                break;
            group.Add(card.Id());
            if (card.IsJoker()) {
                ++jokersAfter;
            } else {
                hasNumber = true;
                lastRank = card.Number();
                lastSuit = card.Suit();
                jokersAfter = 0;
            }
            if (group.size >= 3)
                CreateSortedGroup(group, true);
        }
    }
}

void SortingHelper::FindSetsInHandOrder()
{
    if (_cards.empty()) {
        engine::Debug::Log("Cards are empty or null at FindSets");
        return;
    }
    for (size_t i = 0; i + 1 < _cards.size(); ++i) {
        MeldCards group;
        int rank = 0;
        bool hasNumber = false;
        for (size_t k = i; k < _cards.size(); ++k) {
            const CardData& card = _cards[k];
            bool joins = k == i || (card.IsJoker() ? group.size < 4 : (!hasNumber || card.Number() == rank));
            if (!joins)
                break;
            group.Add(card.Id());
            if (!card.IsJoker()) {
                hasNumber = true;
                rank = card.Number();
            }
            if (group.size >= 3)
                CreateSortedGroup(group, false);
        }
    }
}

void SortingHelper::ChooseGroups()
{
    if (_candidates.empty()) {
        KeepGroups(0);
        _deadwoodCards = _allCards;
        _deadwood = TotalValue(_deadwoodCards);
        _deadwoodCount = static_cast<int>(_deadwoodCards.size());
        _ginFound = false;
        return;
    }
    _packing.Choose(_candidateMasks, _handMask);
    Accept(_packing.Chosen(), _packing.Covered());
}

// The candidate stages miss some melds that jokers make possible. The best arrangement
// over every valid meld is searched first: the candidates' own choice stands whenever
// it reaches the same score, and is replaced only when that arrangement is strictly better.
void SortingHelper::ChooseWithEveryMeld()
{
    const DeadwoodScore none = DeadwoodScore::Of(_handMask, DeadwoodScore::JudgedAfterDiscard(_handMask));
    _fullSearch.Solve(_handMask & ~CardMask::Jokers, static_cast<int>(_jokers.size()), none);
    if (!_fullSearch.Found()) {
        ChooseGroups();
        return;
    }
    if (!_candidates.empty() && _packing.ChooseReaching(_candidateMasks, _handMask, _fullSearch.Score())) {
        Accept(_packing.Chosen(), _packing.Covered());
        return;
    }
    AcceptEveryMeldChoice();
}

// The same choice for a hand small enough to work out the candidates' best score first.
// With jokers, the candidates may miss melds that beat it: the best score over every valid
// meld tells. When it is better, the every-meld search looks for something strictly better
// than the candidates' score, and ends on the arrangement it would have found looking for
// anything better than no meld. Otherwise the candidates' score leads the walk straight to
// their family with the least indices.
void SortingHelper::ChooseKnowingTheBest()
{
    _least.Prepare(_candidatePositions);
    const DeadwoodScore best = _least.Best();
    if (!_jokers.empty() && best.sum > 0 && _least.EveryMeldBeats(best)) {
        _fullSearch.Solve(_handMask & ~CardMask::Jokers, static_cast<int>(_jokers.size()), best);
        if (_fullSearch.Found()) {
            AcceptEveryMeldChoice();
            return;
        }
    }
    if (!_candidates.empty() && _packing.ChooseReachingBest(_candidateMasks, _least))
        Accept(_packing.Chosen(), _packing.Covered());
    else
        ChooseGroups();
}

// The every-meld search's melds join the candidates, their jokers given in the hand's order.
void SortingHelper::AcceptEveryMeldChoice()
{
    _everyMeldChoice.clear();
    uint64_t covered = 0;
    size_t nextJoker = 0;
    for (const auto& meld : _fullSearch.Melds()) {
        uint64_t mask = meld.cards;
        for (int i = 0; i < meld.jokers; ++i)
            mask |= CardMask::Bit(_jokers[nextJoker++].Id());
        _everyMeldChoice.push_back(CandidateHolding(mask, meld.isRun));
        covered |= mask;
    }
    std::sort(_everyMeldChoice.begin(), _everyMeldChoice.end());
    Accept(_everyMeldChoice, covered);
}

// The index of the candidate with these cards, stored last when no earlier one has them.
int SortingHelper::CandidateHolding(uint64_t mask, bool isRun)
{
    const uint16_t positions = _least.PositionsOf(mask);
    if (IsNew(mask, positions)) {
        Store(mask, positions, { static_cast<uint8_t>(std::popcount(mask)), isRun, false });
        return static_cast<int>(_candidates.size() - 1);
    }
    return static_cast<int>(std::find(_candidateMasks.begin(), _candidateMasks.end(), mask) - _candidateMasks.begin());
}

// How the free search lists a meld's cards. A set lists its cards in suit order, then its
// jokers; a run goes from its lowest rank up with each joker where its rank stands, spare
// jokers after the top while it is below a king and in front otherwise. Two jokers come in
// the hand's order, or the other way round when the candidate says so.
SortingHelper::MeldCards SortingHelper::LayOut(uint64_t mask, Candidate candidate) const
{
    std::array<int, 2> jokers {};
    const uint64_t held = mask & CardMask::Jokers;
    if (held == CardMask::Jokers) {
        jokers = { _jokers[0].Id(), _jokers[1].Id() };
        if (candidate.jokersReversed)
            std::swap(jokers[0], jokers[1]);
    } else if (held != 0) {
        jokers[0] = std::countr_zero(held);
    }
    size_t nextJoker = 0;
    auto takeJoker = [&] { return jokers[nextJoker++]; };
    const uint64_t numbers = mask & ~CardMask::Jokers;
    MeldCards cards;
    if (!candidate.isRun) {
        const int rank = std::countr_zero(numbers) % 13;
        for (uint32_t suits = SuitsHolding(numbers, rank); suits != 0; suits &= suits - 1)
            cards.Add(IdInSuitOrder(suits, rank));
        while (cards.size < candidate.size)
            cards.Add(takeJoker());
        return cards;
    }
    // A run's cards are of one suit, so its ids rise with its ranks.
    const int lowest = std::countr_zero(numbers);
    const int highest = 63 - std::countl_zero(numbers);
    const int extra = candidate.size - (highest - lowest + 1);
    const int after = std::min(extra, King - RankOf(highest));
    for (int i = 0; i < extra - after; ++i)
        cards.Add(takeJoker());
    for (int id = lowest; id <= highest; ++id)
        cards.Add((numbers & CardMask::Bit(id)) != 0 ? id : takeJoker());
    for (int i = 0; i < after; ++i)
        cards.Add(takeJoker());
    return cards;
}

void SortingHelper::Accept(const std::vector<int>& chosen, uint64_t covered)
{
    KeepGroups(chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i)
        FillGroup(_bestResults[i], chosen[i]);
    // Deadwood order read off the mask: rank ascending, equal ranks in suit order, jokers last.
    uint64_t deadwood = _handMask & ~covered;
    const Deck& deck = WholeDeck();
    _deadwoodCards.clear();
    for (uint32_t ranks = RanksHeld(deadwood); ranks != 0; ranks &= ranks - 1) {
        int rank = std::countr_zero(ranks);
        for (uint32_t suits = SuitsHolding(deadwood, rank); suits != 0; suits &= suits - 1)
            _deadwoodCards.push_back(deck[static_cast<size_t>(IdInSuitOrder(suits, rank))]);
    }
    for (int joker : { CardData::Joker1, CardData::Joker2 })
        if (deadwood & CardMask::Bit(joker))
            _deadwoodCards.push_back(deck[static_cast<size_t>(joker)]);
    _deadwood = TotalValue(_deadwoodCards);
    _deadwoodCount = static_cast<int>(_deadwoodCards.size());
    _ginFound = _deadwoodCount < 2;
}

// Groups past the count are parked rather than destroyed, so that their card lists keep
// their storage for a later search instead of being allocated afresh.
void SortingHelper::KeepGroups(size_t count)
{
    while (_bestResults.size() > count) {
        _spareGroups.push_back(std::move(_bestResults.back()));
        _bestResults.pop_back();
    }
    while (_bestResults.size() < count) {
        if (_spareGroups.empty()) {
            _bestResults.emplace_back();
            continue;
        }
        _bestResults.push_back(std::move(_spareGroups.back()));
        _spareGroups.pop_back();
    }
}

// The hand-order search keeps each candidate's cards as it met them; the free search lays
// them out from the mask.
SortingHelper::MeldCards SortingHelper::CardsOf(size_t index) const
{
    if (!_handOrderCards.empty())
        return _handOrderCards[index];
    return LayOut(_candidateMasks[index], _candidates[index]);
}

// The kept groups are only ever read, so nothing but their cards, hash, id and run flag
// needs refilling.
void SortingHelper::FillGroup(SortedGroup& group, int index) const
{
    const auto k = static_cast<size_t>(index);
    const MeldCards cards = CardsOf(k);
    const Deck& deck = WholeDeck();
    group.Cards.clear();
    group.Cards.reserve(cards.size);
    for (int i = 0; i < cards.size; ++i)
        group.Cards.push_back(deck[cards.ids[static_cast<size_t>(i)]]);
    group.IsRun = _candidates[k].isRun;
    group.Id = index;
    WriteHash(_candidateMasks[k], group.Hash);
}

void SortingHelper::RaiseDeadwoodUpdated() const
{
    DeadwoodUpdated.Raise(_deadwood, HighestValue(_deadwoodCards));
}

}
