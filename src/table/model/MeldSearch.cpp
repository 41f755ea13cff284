#include "table/model/MeldSearch.h"

#include "table/model/CardData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>
#include <utility>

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
using CardMask::RanksPerSuit;
using CardMask::SuitBits;

// Each suit's cards of one rank, and the four suits' copies of a 13-bit rank mask.
constexpr uint64_t RankInEverySuit(int rank)
{
    uint64_t bits = 0;
    for (int block = 0; block < 4; ++block)
        bits |= CardMask::Bit(block * RanksPerSuit + rank);
    return bits;
}
constexpr uint64_t SpreadToSuits = RankInEverySuit(0);

// How many cards of the lowest rank the cards hold, when they hold no other: multiplying by
// the four suits' places adds the four bits up at the top suit's place, without a carry
// reaching it from below.
int CountLowestRank(uint64_t cards) { return static_cast<int>((cards * SpreadToSuits) >> (3 * RanksPerSuit) & 7u); }

// The cards, none of them a joker, that no run or set of these cards and at most one joker
// can hold: they stay deadwood in every arrangement of them. All four suits are worked at
// once; a shift drops the ranks it would carry into the next suit.
uint64_t Unmeldable(uint64_t cards, int jokers)
{
    constexpr uint64_t Kings = RankInEverySuit(RanksPerSuit - 1);
    constexpr uint64_t Queens = RankInEverySuit(RanksPerSuit - 2);
    constexpr uint64_t Aces = RankInEverySuit(0);
    constexpr uint64_t Twos = RankInEverySuit(1);
    const uint64_t above = (cards >> 1) & ~Kings;
    const uint64_t twoAbove = (cards >> 2) & ~(Kings | Queens);
    uint64_t setRanks = 0;
    uint64_t inRuns = 0;
    if (jokers == 0) {
        setRanks = CardMask::RanksHeldThrice(cards);
        const uint64_t runStarts = cards & above & twoAbove;
        inRuns = runStarts | runStarts << 1 | runStarts << 2;
    } else {
        setRanks = CardMask::RanksHeldTwice(cards);
        const uint64_t below = (cards << 1) & ~Aces;
        const uint64_t twoBelow = (cards << 2) & ~(Aces | Twos);
        inRuns = above | twoAbove | below | twoBelow;
    }
    return cards & ~(inRuns | setRanks * SpreadToSuits);
}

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

namespace {

// Packed answers of LeastDeadwood: a sum, or what is left after the throw, in the high
// bits and a card value in the low four, so that the smaller number is the better answer.
constexpr int ValueBits = 4;
constexpr int MaxValue = 15;

int PackLeast(int sum, int highest) { return sum << ValueBits | (MaxValue - highest); }
int SumOf(int least) { return least >> ValueBits; }
int HighestOf(int least) { return MaxValue - (least & MaxValue); }
int WithDead(int least, int value) { return PackLeast(SumOf(least) + value, std::max(HighestOf(least), value)); }
int PackThrow(int left, int thrown) { return left << ValueBits | thrown; }
int LeftOf(int afterThrow) { return afterThrow >> ValueBits; }
int ThrownOf(int afterThrow) { return afterThrow & MaxValue; }

// The answers of two sets of cards kept apart: the sums add up, and the throw comes from
// one of them while the other keeps all its deadwood.
int JoinLeast(int a, int b) { return PackLeast(SumOf(a) + SumOf(b), std::max(HighestOf(a), HighestOf(b))); }
int JoinThrow(int aLeast, int aThrow, int bLeast, int bThrow)
{
    return std::min(PackThrow(LeftOf(aThrow) + SumOf(bLeast), ThrownOf(aThrow)), PackThrow(SumOf(aLeast) + LeftOf(bThrow), ThrownOf(bThrow)));
}

// A family of melds packed as its candidates' indices, ascending from the top bits down, the
// places it does not use all ones: the smaller number is the family with the least index
// list, and all ones is no meld. No hand the bound takes holds more than three melds.
constexpr int IndexBits = 16;
constexpr uint64_t IndexMask = (uint64_t { 1 } << IndexBits) - 1;
constexpr uint64_t NoMelds = ~uint64_t { 0 };
static_assert(LeastDeadwood::MaxCards < 4 * 3);

uint64_t WithMeld(uint64_t family, int index)
{
    // The places holding lesser indices stay, the new index takes the next and the others move
    // one place down.
    const int kept = static_cast<int>(static_cast<int>(family >> 48 & IndexMask) < index)
        + static_cast<int>(static_cast<int>(family >> 32 & IndexMask) < index)
        + static_cast<int>(static_cast<int>(family >> 16 & IndexMask) < index);
    const int shift = 64 - IndexBits * (kept + 1);
    const uint64_t moved = NoMelds >> (IndexBits * kept);
    return (family & ~moved) | uint64_t(index) << shift | (family & moved) >> IndexBits;
}

// The valid melds holding a joker that start at one card are named by bits of one word:
// the low half holds the names of those with one joker, the high half of those with two.
// Within a half, a set is named by the other cards of its rank it holds, which sit in the
// up to three positions above its lowest card; a run by how many cards it holds.
constexpr int NamesPerJokers = 16;
constexpr uint32_t NamesOfOneHalf = (uint32_t { 1 } << NamesPerJokers) - 1;
constexpr unsigned NoName = NamesPerJokers - 1;
constexpr uint32_t Named(unsigned name, int jokers) { return uint32_t { 1 } << (name + static_cast<unsigned>(NamesPerJokers * (jokers - 1))); }
// Runs of two to five cards follow the eight set names.
constexpr unsigned RunNameOffset = 6;
constexpr unsigned RunName(int size) { return static_cast<unsigned>(size) + RunNameOffset; }

// A run of six or more splits into two runs of three or more, jokers and all, so runs
// stop at five.
constexpr int LongestRun = 5;
constexpr unsigned RunWindowBits = (1u << LongestRun) - 1;

// The sets of a card with this many other cards of its rank above it: every choice of
// those, three or four cards with the jokers. A single card with two jokers is a set only,
// not also a run.
constexpr std::array<std::array<uint32_t, 4>, 2> MakeSetNames()
{
    std::array<std::array<uint32_t, 4>, 2> names {};
    for (int jokers = 1; jokers <= 2; ++jokers)
        for (unsigned above = 0; above < 4; ++above)
            for (unsigned others = 0; others < (1u << above); ++others) {
                int size = 1 + std::popcount(others);
                for (int held = std::max(1, 3 - size); held <= std::min(4 - size, jokers); ++held)
                    names[static_cast<size_t>(jokers - 1)][above] |= Named(others, held);
            }
    return names;
}

constexpr std::array<std::array<uint32_t, 4>, 2> SetNames = MakeSetNames();

// The runs of a card whose suit holds the ranks of the window from its own up (bit 0 the
// card itself): two cards or more, every card of the suit between the ends included, the
// ranks missing filled by jokers. A joker standing for a card of the hand instead changes
// nothing that counts: in the deadwood the card would score better in the joker's place,
// the joker moving to an end; in a set the joker can take its place there; in another run
// of its suit the two runs make one.
constexpr std::array<std::array<uint32_t, RunWindowBits + 1>, 2> MakeRunNames()
{
    std::array<std::array<uint32_t, RunWindowBits + 1>, 2> names {};
    for (int jokers = 1; jokers <= 2; ++jokers)
        for (unsigned window = 1; window <= RunWindowBits; window += 2) {
            int size = 1;
            for (unsigned bits = window & (window - 1); bits != 0; bits &= bits - 1) {
                ++size;
                int gaps = std::countr_zero(bits) + 1 - size;
                if (gaps > jokers)
                    break;
                for (int held = std::max({ gaps, 3 - size, 1 }); held <= std::min(LongestRun - size, jokers); ++held)
                    names[static_cast<size_t>(jokers - 1)][window] |= Named(RunName(size), held);
            }
        }
    return names;
}

constexpr std::array<std::array<uint32_t, RunWindowBits + 1>, 2> RunNames = MakeRunNames();

// The name of a meld taken among those listed at its lowest card. One that leaves out a card
// of its suit between its ends, or holds six cards or more, is none of them; nor is one
// without a joker.
uint32_t NameOf(unsigned cards, int jokers, unsigned rankAbove, unsigned sameSuit)
{
    const int low = std::countr_zero(cards);
    const int top = static_cast<int>(std::bit_width(cards)) - 1;
    const int size = CountRanks(cards);
    unsigned name = NoName;
    if ((cards & ~rankAbove) == 1u << low)
        name = cards >> (low + 1);
    else if ((sameSuit & ((2u << top) - (1u << low))) == cards && size <= LongestRun)
        name = RunName(size);
    return static_cast<uint32_t>((uint64_t { 1 } << name << (NamesPerJokers * jokers)) >> NamesPerJokers);
}

}

bool LeastDeadwood::Place(uint64_t hand)
{
    for (uint64_t bits = _hand; bits != 0; bits &= bits - 1)
        _positionOfId[static_cast<size_t>(std::countr_zero(bits))] = 0;
    _hand = 0;
    int count = 0;
    _numberCount = 0;
    auto place = [&](int id) {
        if ((hand & CardMask::Bit(id)) == 0)
            return true;
        if (count == MaxCards)
            return false;
        _positionOfId[static_cast<size_t>(id)] = static_cast<uint16_t>(1u << count);
        _idAt[static_cast<size_t>(count)] = static_cast<uint8_t>(id);
        _value[static_cast<size_t>(count++)] = static_cast<uint8_t>(Sums[static_cast<size_t>(id)]);
        return true;
    };
    _rankStarts = 0;
    // A rank's cards lie 13 ids apart: walking the bits of its column places them in id order.
    for (uint32_t ranks = CardMask::RanksHeld(hand); ranks != 0; ranks &= ranks - 1) {
        _rankStarts = static_cast<uint16_t>(_rankStarts | 1u << count);
        int rank = std::countr_zero(ranks);
        for (uint64_t cards = hand & SpreadToSuits << rank; cards != 0; cards &= cards - 1)
            if (!place(std::countr_zero(cards)))
                return false;
    }
    _numberCount = count;
    if (!place(CardData::Joker1) || !place(CardData::Joker2))
        return false;
    _hand = hand;
    _all = static_cast<uint16_t>((1u << count) - 1);
    for (size_t held = 0; held < JokerCounts; ++held)
        _jokerBits[held] = static_cast<uint16_t>(((1u << held) - 1) << _numberCount);
    _numbers = static_cast<uint16_t>((1u << _numberCount) - 1);
    _afterDiscard = DeadwoodScore::JudgedAfterDiscard(hand);
    return true;
}

uint16_t LeastDeadwood::PositionsOf(uint64_t cards) const
{
    uint16_t positions = 0;
    for (; cards != 0; cards &= cards - 1)
        positions |= _positionOfId[static_cast<size_t>(std::countr_zero(cards))];
    return positions;
}

// With both jokers in the hand, a meld holding only the second is left out: its twin
// holding the first stands for both. Each shape is written, and the next one goes over it
// when it is left out, so that no meld costs a branch.
void LeastDeadwood::Prepare(const std::vector<uint16_t>& melds)
{
    _meldPositions = &melds;
    _found.resize(melds.size());
    const unsigned secondOnly = JokersIn(_all) == 2 ? 2u : ~0u;
    size_t count = 0;
    for (uint16_t meld : melds) {
        _found[count] = { static_cast<uint16_t>(meld & _numbers), static_cast<uint8_t>(JokersIn(meld)) };
        count += static_cast<unsigned>(meld) >> _numberCount != secondOnly;
    }
    _found.resize(count);
    GroupShapes();
}

// Every arrangement is one of melds without jokers, which the melds taken always include,
// and at most two melds holding a joker. A run of six or more splits into runs of three to
// five without changing the deadwood, so only melds up to five cards are tried. An
// arrangement the melds taken cannot make holds one or two melds they lack; the rest of the
// hand is then arranged from the melds taken, or holds a second one they lack.
bool LeastDeadwood::EveryMeldBeats(const DeadwoodScore& score)
{
    int jokers = JokersIn(_all);
    if (jokers == 0)
        return false;
    ListMissingShapes(jokers);
    const Shape none;
    for (size_t i = 0; i < _missing.size(); ++i)
        if (BeatenWith(_missing[i], none, score))
            return true;
    // Two melds that hold a joker each are listed first.
    const size_t pairable = jokers == 2 ? _missingWithOneJoker : 0;
    for (size_t i = 0; i < pairable; ++i)
        for (size_t k = i + 1; k < pairable; ++k)
            if ((_missing[i].cards & _missing[k].cards) == 0 && BeatenWith(_missing[i], _missing[k], score))
                return true;
    return false;
}

// With at most one joker left, the cards of the rest that no meld can hold bound its best
// score cheaply before it is worked out.
bool LeastDeadwood::BeatenWith(const Shape& first, const Shape& other, const DeadwoodScore& score)
{
    int jokersLeft = JokersIn(_all) - first.jokers - other.jokers;
    if (jokersLeft < 2) {
        uint64_t restIds = _hand & ~CardMask::Jokers & ~IdsOf(static_cast<uint16_t>(first.cards | other.cards));
        if (!DeadwoodScore::Of(Unmeldable(restIds, jokersLeft), _afterDiscard).BetterThan(score))
            return false;
    }
    auto rest = static_cast<uint16_t>((_numbers & ~first.cards & ~other.cards) | ((1u << jokersLeft) - 1) << _numberCount);
    return RestBeats(rest, score);
}

// Only whether the rest can beat the score counts, which a walk over its arrangements
// answers quickly when the score leaves little to spare: a branch stops as soon as the
// deadwood it has decided cannot beat the score, and a part already worked out is taken
// whole. A walk that outgrows its budget gives way to working the rest out.
bool LeastDeadwood::RestBeats(uint16_t rest, const DeadwoodScore& score)
{
    _target = _afterDiscard ? PackThrow(score.AfterDiscard(), score.highest) : PackLeast(score.sum, score.highest);
    _walkBudget = WalkBudget;
    bool beats = WalkBeats(Canonical(rest), PackLeast(0, 0), PackThrow(0, 0));
    if (_walkBudget < 0)
        return BestOf(rest).BetterThan(score);
    return beats;
}

// Held in locals: the visitor's calls would otherwise have them read again on every shape.
template <typename Visit>
bool LeastDeadwood::AnyShapeOfLowest(uint16_t numbers, size_t low, int jokers, Visit&& visit) const
{
    const size_t first = low * JokerCounts;
    const Shape* shape = _shapes.data() + _shapeStart[first];
    const Shape* const end = _shapes.data() + _shapeStart[first + static_cast<size_t>(jokers) + 1];
    const int jokerShift = _numberCount;
    for (; shape != end; ++shape) {
        if ((shape->cards & ~numbers) != 0)
            continue;
        auto left = static_cast<uint16_t>((numbers & ~shape->cards) | ((1u << (jokers - shape->jokers)) - 1) << jokerShift);
        if (visit(*shape, left))
            return true;
    }
    return false;
}

bool LeastDeadwood::WalkBeats(uint16_t part, int deadLeast, int deadThrow)
{
    if (--_walkBudget < 0 || KeyOf(deadLeast, deadThrow) >= _target)
        return false;
    uint16_t numbers = part & _numbers;
    if (numbers == 0 && _least[part] == Unknown)
        Solve(part);
    if (_least[part] != Unknown)
        return KeyOf(JoinLeast(deadLeast, _least[part]), JoinThrow(deadLeast, deadThrow, _least[part], _afterThrow[part])) < _target;
    auto low = static_cast<size_t>(std::countr_zero(numbers));
    int value = _value[low];
    int lowLeast = PackLeast(value, value);
    int lowThrow = PackThrow(0, value);
    // Keeping the lowest card mostly leaves too much already, so that is told before walking on.
    const int keptLeast = JoinLeast(deadLeast, lowLeast);
    const int keptThrow = JoinThrow(deadLeast, deadThrow, lowLeast, lowThrow);
    if (KeyOf(keptLeast, keptThrow) < _target && WalkBeats(static_cast<uint16_t>(part & (part - 1)), keptLeast, keptThrow))
        return true;
    return AnyShapeOfLowest(numbers, low, JokersIn(part),
        [&](const Shape&, uint16_t left) { return WalkBeats(left, deadLeast, deadThrow); });
}

uint64_t LeastDeadwood::IdsOf(uint16_t positions) const
{
    uint64_t ids = 0;
    for (unsigned bits = positions; bits != 0; bits &= bits - 1)
        ids |= CardMask::Bit(_idAt[static_cast<size_t>(std::countr_zero(bits))]);
    return ids;
}

// Lists the valid melds holding a joker that the melds taken lack, those holding one joker
// first. At each card, the names of its valid melds lose those of the melds taken, so no
// meld is looked for among the taken ones.
void LeastDeadwood::ListMissingShapes(int jokers)
{
    std::array<uint16_t, 4> suits {};
    for (size_t at = 0; at < static_cast<size_t>(_numberCount); ++at)
        suits[_idAt[at] / RanksPerSuit] = static_cast<uint16_t>(suits[_idAt[at] / RanksPerSuit] | 1u << at);
    const unsigned ends = _rankStarts | 1u << _numberCount;
    const auto& setNames = SetNames[static_cast<size_t>(jokers - 1)];
    const auto& runNames = RunNames[static_cast<size_t>(jokers - 1)];
    std::array<uint32_t, MaxCards> missing {};
    std::array<uint16_t, MaxCards> suitAt {};
    for (size_t low = 0; low < static_cast<size_t>(_numberCount); ++low) {
        const unsigned laterRanks = ends & ~((2u << low) - 1);
        const unsigned rankAbove = (laterRanks & (0u - laterRanks)) - (2u << low);
        const int id = _idAt[low];
        const unsigned sameSuit = suits[static_cast<size_t>(id / RanksPerSuit)];
        uint32_t names = setNames[static_cast<size_t>(std::countr_zero(laterRanks)) - low - 1] | runNames[RunWindow(id)];
        const size_t group = low * JokerCounts;
        for (size_t i = _shapeStart[group + 1]; i < _shapeStart[group + JokerCounts]; ++i)
            names &= ~NameOf(_shapes[i].cards, _shapes[i].jokers, rankAbove, sameSuit);
        missing[low] = names;
        suitAt[low] = static_cast<uint16_t>(sameSuit);
    }
    _missing.clear();
    for (int held = 1; held <= jokers; ++held) {
        for (size_t low = 0; low < static_cast<size_t>(_numberCount); ++low)
            for (uint32_t names = missing[low] >> (NamesPerJokers * (held - 1)) & NamesOfOneHalf; names != 0; names &= names - 1)
                AddShape(low, static_cast<unsigned>(std::countr_zero(names)), held, suitAt[low]);
        if (held == 1)
            _missingWithOneJoker = _missing.size();
    }
}

// The ranks its suit holds from this card up, five at most, bit 0 the card itself.
size_t LeastDeadwood::RunWindow(int id) const
{
    const int rank = id % RanksPerSuit;
    return static_cast<size_t>((_hand >> id) & (SuitBits >> rank) & RunWindowBits);
}

// A set's other cards are the positions its name holds; a run's cards are the first of
// its suit's from its lowest on.
void LeastDeadwood::AddShape(size_t low, unsigned name, int held, unsigned sameSuit)
{
    unsigned cards = 0;
    if (name < RunName(2)) {
        cards = 1u << low | name << (low + 1);
    } else {
        unsigned suit = sameSuit & ~((1u << low) - 1);
        for (unsigned size = name - RunNameOffset; size > 0; --size, suit &= suit - 1)
            cards |= suit & (0u - suit);
    }
    _missing.push_back({ static_cast<uint16_t>(cards), static_cast<uint8_t>(held) });
}

void LeastDeadwood::GroupShapes()
{
    std::array<uint16_t, ShapeGroups> fill {};
    _shapeStart.fill(0);
    for (const Shape& shape : _found)
        ++_shapeStart[GroupOf(shape) + 1];
    for (size_t i = 1; i < _shapeStart.size(); ++i)
        _shapeStart[i] = static_cast<uint16_t>(_shapeStart[i] + _shapeStart[i - 1]);
    _shapes.resize(_shapeStart.back());
    for (const Shape& shape : _found) {
        size_t group = GroupOf(shape);
        _shapes[_shapeStart[group] + fill[group]++] = shape;
    }
    // With both jokers, a part holding only the second is never asked for.
    auto parts = size_t { _all } + 1;
    if (JokersIn(_all) == 2) {
        std::fill_n(_least.begin(), parts / 2, Unknown);
        std::fill_n(_least.begin() + static_cast<std::ptrdiff_t>(parts / 4 * 3), parts / 4, Unknown);
    } else {
        std::fill_n(_least.begin(), parts, Unknown);
    }
}

DeadwoodScore LeastDeadwood::BestOf(uint16_t positions)
{
    uint16_t part = Canonical(positions);
    if (_least[part] == Unknown)
        Solve(part);
    DeadwoodScore best;
    best.afterDiscard = _afterDiscard;
    if (_afterDiscard) {
        best.highest = ThrownOf(_afterThrow[part]);
        best.sum = LeftOf(_afterThrow[part]) + best.highest;
    } else {
        best.sum = SumOf(_least[part]);
        best.highest = HighestOf(_least[part]);
    }
    return best;
}

uint16_t LeastDeadwood::Canonical(uint16_t part) const
{
    constexpr std::array<uint16_t, 4> FirstJokers { 0, 1, 1, 3 };
    return static_cast<uint16_t>((part & _numbers) | FirstJokers[(part >> _numberCount) & 3u] << _numberCount);
}

int LeastDeadwood::JokersIn(uint16_t part) const
{
    unsigned jokers = static_cast<unsigned>(part) >> _numberCount;
    return static_cast<int>((jokers & 1u) + (jokers >> 1 & 1u));
}

namespace {

// Calls each with every number of jokers below Count, as a constant, so the few tiers of
// answers are worked out in straight lines.
template <int Count, typename Each>
void ForEachTier(Each&& each)
{
    [&]<int... Held>(std::integer_sequence<int, Held...>) {
        (each(std::integral_constant<int, Held> {}), ...);
    }(std::make_integer_sequence<int, Count> {});
}

}

void LeastDeadwood::Solve(uint16_t part)
{
    const auto numbers = static_cast<uint16_t>(part & _numbers);
    switch (JokersIn(part)) {
    case 0:
        SolveUpTo<0>(numbers);
        break;
    case 1:
        SolveUpTo<1>(numbers);
        break;
    default:
        SolveUpTo<2>(numbers);
        break;
    }
}

// Both answers at once, since they try the same melds: the lowest card is kept as
// deadwood, thrown (after the throw only), or melded. Every meld holds a card other than
// a joker, so the lowest card of a meld is never a joker. The cards are worked out with
// each number of jokers up to the one asked for at once, as those try the same melds, so
// that a part is known whenever the same cards with more jokers are.
template <int Jokers>
void LeastDeadwood::SolveUpTo(uint16_t numbers)
{
    Tiers<Jokers> answers;
    if (numbers == 0) {
        ForEachTier<Jokers + 1>([&](auto held) {
            answers.least[held] = PackLeast(held * CardData::JokerSum, held > 0 ? CardData::JokerSum : 0);
            answers.afterThrow[held] = held == 0 ? 0 : PackThrow((held - 1) * CardData::JokerSum, CardData::JokerSum);
        });
    } else {
        auto low = static_cast<size_t>(std::countr_zero(numbers));
        int value = _value[low];
        auto rest = static_cast<uint16_t>(numbers & (numbers - 1));
        if (_least[PartOf<Jokers>(rest)] == Unknown)
            SolveUpTo<Jokers>(rest);
        ForEachTier<Jokers + 1>([&](auto held) {
            const size_t part = PartOf<held>(rest);
            answers.least[held] = WithDead(_least[part], value);
            answers.afterThrow[held] = std::min(PackThrow(SumOf(_least[part]), value), _afterThrow[part] + PackThrow(value, 0));
        });
        // Many a lowest card has no shape the jokers left can fill, and is then only deadwood;
        // without jokers, the one group's own loop tells as much.
        const size_t groups = low * JokerCounts;
        if (Jokers == 0 || _shapeStart[groups] != _shapeStart[groups + Jokers + 1])
            ForEachTier<Jokers + 1>([&](auto shapeJokers) { TryShapes<Jokers, shapeJokers>(numbers, low, answers); });
    }
    ForEachTier<Jokers + 1>([&](auto held) {
        const size_t part = PartOf<held>(numbers);
        _least[part] = static_cast<uint16_t>(answers.least[held]);
        _afterThrow[part] = static_cast<uint16_t>(answers.afterThrow[held]);
    });
}

// The shapes of the lowest card holding ShapeJokers jokers; the answers with fewer jokers
// than they hold cannot use them.
template <int Jokers, int ShapeJokers>
void LeastDeadwood::TryShapes(uint16_t numbers, size_t low, Tiers<Jokers>& answers)
{
    const size_t group = low * JokerCounts + ShapeJokers;
    const Shape* shape = _shapes.data() + _shapeStart[group];
    const Shape* const end = _shapes.data() + _shapeStart[group + 1];
    for (; shape != end; ++shape) {
        if ((shape->cards & ~numbers) != 0)
            continue;
        auto left = static_cast<uint16_t>(numbers & ~shape->cards);
        if (_least[PartOf<Jokers - ShapeJokers>(left)] == Unknown)
            SolveUpTo<Jokers - ShapeJokers>(left);
        ForEachTier<Jokers - ShapeJokers + 1>([&](auto leftHeld) {
            const size_t part = PartOf<leftHeld>(left);
            const size_t held = leftHeld + ShapeJokers;
            answers.least[held] = std::min<int>(answers.least[held], _least[part]);
            answers.afterThrow[held] = std::min<int>(answers.afterThrow[held], _afterThrow[part]);
        });
    }
}

void LeastDeadwood::LeastFamilyOfBest(std::vector<int>& family)
{
    const auto& melds = *_meldPositions;
    // Filled from the last, so that of two candidates at the same positions the first is named.
    for (size_t k = melds.size(); k-- > 0;)
        _candidateAt[melds[k]] = static_cast<uint16_t>(k);
    _bothJokers = JokersIn(_all) == 2;
    // Only the words of the hand's own parts are ever set.
    std::fill_n(_met.begin(), 2 * (size_t { _all } / 64 + 1), 0);
    const uint64_t least = LeastFamiliesFrom<false>(Canonical(_all)).holdingFirst;
    family.clear();
    for (int shift = 64 - IndexBits; shift >= 0 && (least >> shift & IndexMask) != IndexMask; shift -= IndexBits)
        family.push_back(static_cast<int>(least >> shift & IndexMask));
}

// Follows every choice Solve weighed for the part that keeps the part's own answer: those are
// the choices of the part's best families. Throwing the lowest card, or keeping it as the
// highest card of the deadwood, leaves only the sum of the rest to count. Each part is
// followed once.
template <bool SumOnly>
LeastDeadwood::Families LeastDeadwood::LeastFamiliesFrom(uint16_t part)
{
    const size_t state = size_t { part } << 1 | size_t { SumOnly };
    const uint64_t bit = uint64_t { 1 } << (state % 64);
    if ((_met[state / 64] & bit) != 0)
        return _leastFamilies[state];
    _met[state / 64] |= bit;
    Families least;
    const auto numbers = static_cast<uint16_t>(part & _numbers);
    if (numbers != 0) {
        const int answer = AnswerOf<SumOnly>(part);
        const auto low = static_cast<size_t>(std::countr_zero(numbers));
        least = LeastFamiliesKeeping<SumOnly>(part, low, answer);
        const int jokers = JokersIn(part);
        AnyShapeOfLowest(numbers, low, jokers, [&](const Shape& shape, uint16_t left) {
            if (AnswerOf<SumOnly>(left) == answer)
                JoinShape(least, shape, jokers, LeastFamiliesFrom<SumOnly>(left));
            return false;
        });
    }
    _leastFamilies[state] = least;
    return least;
}

// The least families of the part's best families that keep its lowest card as deadwood.
template <bool SumOnly>
LeastDeadwood::Families LeastDeadwood::LeastFamiliesKeeping(uint16_t part, size_t low, int answer)
{
    const int value = _value[low];
    const auto rest = static_cast<uint16_t>(part & (part - 1));
    Families least;
    if constexpr (SumOnly) {
        if (SumOf(_least[rest]) + value == answer)
            least = LeastFamiliesFrom<true>(rest);
    } else if (_afterDiscard) {
        if (_afterThrow[rest] + PackThrow(value, 0) == answer)
            least = LeastFamiliesFrom<false>(rest);
        if (PackThrow(SumOf(_least[rest]), value) == answer)
            least.KeepLesser(LeastFamiliesFrom<true>(rest));
    } else if (WithDead(_least[rest], value) == answer) {
        least = value == HighestOf(answer) ? LeastFamiliesFrom<true>(rest) : LeastFamiliesFrom<false>(rest);
    }
    return least;
}

// Adds the families that take the shape at the lowest card, beside the least families of what
// it leaves. With both jokers in the hand, a shape taking one stands for two candidates, one
// per joker: from a part holding both it leaves the other joker to the rest.
void LeastDeadwood::JoinShape(Families& least, const Shape& shape, int jokers, const Families& rest) const
{
    const auto first = static_cast<uint16_t>(shape.cards | 1u << _numberCount);
    const auto second = static_cast<uint16_t>(shape.cards | 2u << _numberCount);
    if (shape.jokers == 1 && jokers == 2) {
        const uint64_t family = std::min(WithCandidate(rest.holdingSecond, first), WithCandidate(rest.holdingFirst, second));
        least.KeepLesser({ family, family });
    } else if (shape.jokers == 1 && _bothJokers) {
        least.KeepLesser({ WithCandidate(rest.holdingFirst, first), WithCandidate(rest.holdingFirst, second) });
    } else {
        const auto meld = static_cast<uint16_t>(shape.cards | ((1u << shape.jokers) - 1) << _numberCount);
        const uint64_t family = WithCandidate(rest.holdingFirst, meld);
        least.KeepLesser({ family, rest.holdingSecond == rest.holdingFirst ? family : WithCandidate(rest.holdingSecond, meld) });
    }
}

// The family with the meld taken at these positions added; none when no meld lies there.
uint64_t LeastDeadwood::WithCandidate(uint64_t family, uint16_t meld) const
{
    const uint16_t index = _candidateAt[meld];
    const auto& melds = *_meldPositions;
    return index < melds.size() && melds[index] == meld ? WithMeld(family, index) : NoMelds;
}

template <bool SumOnly>
int LeastDeadwood::AnswerOf(uint16_t part) const
{
    if constexpr (SumOnly)
        return SumOf(_least[part]);
    return _afterDiscard ? _afterThrow[part] : _least[part];
}

void MeldPacking::Choose(const std::vector<uint64_t>& candidates, uint64_t hand)
{
    Prepare(candidates, hand);
    _best = DeadwoodScore::Of(hand, _afterDiscard);
    _hasBest = false;
    WalkFrom(hand);
}

bool MeldPacking::ChooseReaching(const std::vector<uint64_t>& candidates, uint64_t hand, const DeadwoodScore& target)
{
    Prepare(candidates, hand);
    _best = target;
    _best.afterDiscard = _afterDiscard;
    _hasBest = true;
    WalkFrom(hand);
    if (!_found)
        _chosen.clear();
    return _found;
}

void MeldPacking::Prepare(const std::vector<uint64_t>& candidates, uint64_t hand)
{
    _masks = &candidates;
    _chosen.clear();
    _path.clear();
    _covered = 0;
    _found = false;
    _afterDiscard = DeadwoodScore::JudgedAfterDiscard(hand);
    BuildBuckets();
}

void MeldPacking::BuildBuckets()
{
    const auto& masks = *_masks;
    _bucketStart.fill(0);
    _bucketMasks.resize(masks.size());
    _bucketIndices.resize(masks.size());
    for (uint64_t mask : masks)
        ++_bucketStart[static_cast<size_t>(std::countr_zero(mask)) + 1];
    for (size_t i = 1; i < _bucketStart.size(); ++i)
        _bucketStart[i] += _bucketStart[i - 1];
    std::array<int, 64> fill {};
    for (size_t k = 0; k < masks.size(); ++k) {
        auto low = static_cast<size_t>(std::countr_zero(masks[k]));
        auto slot = static_cast<size_t>(_bucketStart[low] + fill[low]++);
        _bucketMasks[slot] = masks[k];
        _bucketIndices[slot] = static_cast<int>(k);
    }
}

// Cards no candidate covers are deadwood from the start.
void MeldPacking::WalkFrom(uint64_t hand)
{
    uint64_t coverable = 0;
    for (uint64_t mask : *_masks)
        coverable |= mask;
    Walk(hand & coverable, DeadwoodScore::Of(hand & ~coverable, _afterDiscard));
}

// Every family is met once, its melds in the order of their lowest cards. Deadwood only
// grows down the search, and each card added to it makes both the sum and what is left
// after the discard no smaller, so the deadwood decided so far bounds every family below.
// Ties are walked on, since the family kept is the one with the least indices.
void MeldPacking::Walk(uint64_t remaining, DeadwoodScore dead)
{
    if (_hasBest && _best.BetterThan(dead))
        return;
    if (remaining == 0) {
        Arrive(dead);
        return;
    }
    int low = std::countr_zero(remaining);
    for (int i = _bucketStart[static_cast<size_t>(low)]; i < _bucketStart[static_cast<size_t>(low) + 1]; ++i) {
        uint64_t mask = _bucketMasks[static_cast<size_t>(i)];
        if ((mask & ~remaining) != 0)
            continue;
        _path.push_back(_bucketIndices[static_cast<size_t>(i)]);
        Walk(remaining & ~mask, dead);
        _path.pop_back();
    }
    dead.Add(low);
    Walk(remaining & (remaining - 1), dead);
}

// A family that adds a meld to another always scores better, so no two families that
// tie are one the start of the other.
void MeldPacking::Arrive(const DeadwoodScore& dead)
{
    if (_path.empty() || (_hasBest && _best.BetterThan(dead)))
        return;
    _sortedPath = _path;
    std::sort(_sortedPath.begin(), _sortedPath.end());
    bool better = !_found || dead.BetterThan(_best);
    if (!better && !std::lexicographical_compare(_sortedPath.begin(), _sortedPath.end(), _chosen.begin(), _chosen.end()))
        return;
    _best = dead;
    _hasBest = true;
    _found = true;
    _chosen = _sortedPath;
    _covered = 0;
    for (int index : _chosen)
        _covered |= (*_masks)[static_cast<size_t>(index)];
}

// Families are met in the order of their index lists, each before its extensions, and a
// candidate is added only when some family scoring the target over the cards left over
// holds it. The first family that scores it is therefore the one with the least indices,
// and none of its extensions can score better, so the search stops there. A candidate
// that is added never leads to a dead end: a family reaching the target through an
// earlier candidate would have been met before it.
bool MeldPacking::ChooseReachingBest(const std::vector<uint64_t>& candidates, LeastDeadwood& bound)
{
    _masks = &candidates;
    _bound = &bound;
    _hand = bound.Hand();
    _afterDiscard = DeadwoodScore::JudgedAfterDiscard(_hand);
    _best = bound.Best();
    _path.clear();
    _found = Descend();
    _chosen = _found ? _path : std::vector<int> {};
    _covered = 0;
    for (int index : _chosen)
        _covered |= candidates[static_cast<size_t>(index)];
    if (_found)
        _best = DeadwoodScore::Of(_hand & ~_covered, _afterDiscard);
    _bound = nullptr;
    return _found;
}

bool MeldPacking::Descend()
{
    uint64_t covered = 0;
    uint16_t left = _bound->AllPositions();
    size_t next = 0;
    while (_path.empty() || _best.BetterThan(DeadwoodScore::Of(_hand & ~covered, _afterDiscard))) {
        next = NextReaching(next, covered, left);
        if (next == LeftToTheBound) {
            _bound->LeastFamilyOfBest(_path);
            return !_path.empty();
        }
        if (next == _masks->size())
            return false;
        _path.push_back(static_cast<int>(next));
        covered |= (*_masks)[next];
        left = static_cast<uint16_t>(left & ~_bound->MeldPositions()[next]);
        ++next;
    }
    return true;
}

// A candidate is told by the best of the rest it leaves. Among many candidates, the first step
// leaves the whole choice to the bound as soon as it meets a rest the bound has not worked
// out: one walk over the choices the bound has already weighed then finds the least family,
// which costs less than working out the rests the candidates leave.
size_t MeldPacking::NextReaching(size_t next, uint64_t covered, uint16_t left)
{
    const auto& masks = *_masks;
    const auto& meldPositions = _bound->MeldPositions();
    const bool firstStep = _path.empty();
    for (; next < masks.size(); ++next) {
        if ((masks[next] & covered) != 0)
            continue;
        auto rest = static_cast<uint16_t>(left & ~meldPositions[next]);
        if (firstStep && masks.size() >= ManyCandidates && !_bound->Knows(rest))
            return LeftToTheBound;
        if (!_best.BetterThan(_bound->BestOf(rest)))
            break;
    }
    return next;
}

void FullMeldSearch::Solve(uint64_t nonJokers, int jokerCount, const DeadwoodScore& bound)
{
    _stack.clear();
    _bestMelds.clear();
    _found = false;
    _best = bound;
    _walked.Clear();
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
    if (LeftBeyondReach(remaining, jokersLeft, dead) || AlreadyWalked(remaining, jokersLeft, spare, dead))
        return;
    const Branch branch { remaining, jokersLeft, spare, dead };
    if (!TryRuns(branch) || !TrySets(branch))
        return;
    dead.Add(std::countr_zero(remaining));
    Walk(remaining & (remaining - 1), jokersLeft, spare, dead);
}

// Runs whose lowest card is this one, longest first; left-out ranks are jokers. A run ends
// below the first rank missing beyond those the jokers left can stand for.
bool FullMeldSearch::TryRuns(const Branch& branch)
{
    const int low = std::countr_zero(branch.remaining);
    const int rank = low % RanksPerSuit;
    const int block = low / RanksPerSuit;
    const auto suit = static_cast<uint32_t>(branch.remaining >> (block * RanksPerSuit)) & SuitBits;
    const uint32_t above = SuitBits & ~((2u << rank) - 1);
    uint32_t unfilled = above & ~suit;
    for (int joker = 0; joker < branch.jokersLeft; ++joker)
        unfilled &= unfilled - 1;
    const uint32_t reach = above & ((unfilled & (0u - unfilled)) - 1);
    for (uint32_t ends = suit & reach; ends != 0;) {
        const int end = std::bit_width(ends) - 1;
        ends &= ~(1u << end);
        const uint32_t inside = suit & ((1u << end) - 1) & ~((2u << rank) - 1);
        const int absent = end - rank - 1 - CountRanks(inside);
        auto tryRun = [&](uint32_t cards) {
            int count = CountRanks(cards);
            int gaps = end - rank + 1 - count;
            int need = std::max(gaps, 3 - count);
            return need > branch.jokersLeft
                || TryMeld(branch, { uint64_t { cards } << (block * RanksPerSuit), true, need, RanksPerSuit - count - need });
        };
        const uint32_t whole = inside | (1u << rank) | (1u << end);
        if (!tryRun(whole))
            return false;
        if (absent + 1 > branch.jokersLeft)
            continue;
        for (uint32_t first = inside; first != 0; first &= first - 1) {
            const uint32_t firstBit = first & (0u - first);
            if (!tryRun(whole & ~firstBit))
                return false;
            if (absent + 2 > branch.jokersLeft)
                continue;
            for (uint32_t second = first & (first - 1); second != 0; second &= second - 1)
                if (!tryRun(whole & ~firstBit & ~(second & (0u - second))))
                    return false;
        }
    }
    return true;
}

// Sets holding this card, larger first: the other suits' cards of its rank are taken by
// their bits, counting down, so the choices come in the order of the cards they hold.
bool FullMeldSearch::TrySets(const Branch& branch)
{
    const int low = std::countr_zero(branch.remaining);
    const int rank = low % RanksPerSuit;
    const uint64_t others = branch.remaining & (SpreadToSuits << rank) & ~CardMask::Bit(low);
    for (uint64_t pick = others;; pick = (pick - 1) & others) {
        const int count = 1 + CountLowestRank(pick >> rank);
        const int need = std::max(0, 3 - count);
        if (need <= branch.jokersLeft && !TryMeld(branch, { pick | CardMask::Bit(low), false, need, 4 - count - need }))
            return false;
        if (pick == 0)
            return true;
    }
}

// With at most one joker left, the cards no meld of the rest can hold stay deadwood in
// every arrangement below, which may already leave nothing better than the best so far.
bool FullMeldSearch::LeftBeyondReach(uint64_t remaining, int jokersLeft, DeadwoodScore dead) const
{
    if (jokersLeft > 1)
        return false;
    for (uint64_t cards = Unmeldable(remaining, jokersLeft); cards != 0; cards &= cards - 1)
        dead.Add(std::countr_zero(cards));
    return !dead.BetterThan(_best);
}

// Spare places beyond the jokers left change nothing.
bool FullMeldSearch::AlreadyWalked(uint64_t remaining, int jokersLeft, int spare, const DeadwoodScore& dead)
{
    uint64_t start = remaining | uint64_t(jokersLeft) << 54 | uint64_t(std::min(spare, jokersLeft)) << 57;
    return _walked.Seen(start, dead);
}

// Tells whether the branch may still lead to something better: every meld it has left to
// try keeps its deadwood, and keeping its card adds to it.
bool FullMeldSearch::TryMeld(const Branch& branch, const Meld& meld)
{
    _stack.push_back(meld);
    Walk(branch.remaining & ~meld.cards, branch.jokersLeft - meld.jokers, branch.spare + meld.spare, branch.dead);
    _stack.pop_back();
    return branch.dead.BetterThan(_best);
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

void WalkedBranches::Clear()
{
    if (_entries.empty() || ++_stamp == 0) {
        _entries.assign(Size, Entry {});
        _stamp = 1;
    }
    _count = 0;
}

// Deadwood with no smaller sum and no smaller remainder after the discard leaves every
// arrangement below no better than the one the earlier branch met there.
bool WalkedBranches::Seen(uint64_t start, const DeadwoodScore& dead)
{
    int afterDiscard = dead.AfterDiscard();
    size_t slot = (start * 0x9E3779B97F4A7C15ull >> 44) & (Size - 1);
    for (; _entries[slot].stamp == _stamp; slot = (slot + 1) & (Size - 1)) {
        Entry& entry = _entries[slot];
        if (entry.start != start)
            continue;
        if (dead.sum >= entry.sum && afterDiscard >= entry.afterDiscard)
            return true;
        entry.sum = static_cast<int16_t>(dead.sum);
        entry.afterDiscard = static_cast<int16_t>(afterDiscard);
        return false;
    }
    if (_count * 2 < Size) {
        _entries[slot] = { start, _stamp, static_cast<int16_t>(dead.sum), static_cast<int16_t>(afterDiscard) };
        ++_count;
    }
    return false;
}

void CardMaskSet::Clear()
{
    _items.clear();
    if (!_table.empty() && ++_stamp == 0)
        _table.clear();
}

bool CardMaskSet::Insert(uint64_t mask)
{
    if (_items.size() * 2 >= _table.size())
        Grow();
    if (!InsertHashed(mask))
        return false;
    _items.push_back(mask);
    return true;
}

bool CardMaskSet::InsertHashed(uint64_t mask)
{
    size_t slots = _table.size() - 1;
    for (size_t slot = (mask * 0x9E3779B97F4A7C15ull >> 32) & slots;; slot = (slot + 1) & slots) {
        Slot& entry = _table[slot];
        if (entry.stamp != _stamp) {
            entry = { mask, _stamp };
            return true;
        }
        if (entry.mask == mask)
            return false;
    }
}

void CardMaskSet::Grow()
{
    _table.assign(std::max<size_t>(256, _table.size() * 2), Slot {});
    _stamp = 1;
    for (uint64_t item : _items)
        InsertHashed(item);
}

}
