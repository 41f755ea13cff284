// Speed of the meld finder and deadwood solver on a seeded corpus of hands.

#include "table/model/SortingHelper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using qb::CardData;
using Hand = std::vector<CardData>;

// The first cards of a shuffled deck with the jokers added, in a shuffled order.
Hand DealFrom(const std::vector<int>& deck, int size, int jokers, std::mt19937& random)
{
    Hand hand;
    // The deck must hold at least size - jokers cards: a hand of 11 with two jokers takes the
    // deck's first nine.
    for (int k = 0; k < size - jokers; ++k)
        hand.emplace_back(deck[static_cast<size_t>(k)]);
    for (int joker = 0; joker < jokers; ++joker)
        hand.emplace_back(CardData::Joker1 + joker);
    // Without this second shuffle the jokers would always stand last in the hand.
    std::shuffle(hand.begin(), hand.end(), random);
    return hand;
}

std::vector<Hand> RandomHands(int size, int jokers, unsigned seed)
{
    // The generator is seeded once for the whole batch, so the same arguments give the same hands
    // on every call, and runs built with one standard library can be compared.
    std::mt19937 random(seed);
    std::vector<Hand> hands;
    for (int i = 0; i < 512; ++i) {
        std::vector<int> deck(52);
        for (int id = 0; id < 52; ++id)
            deck[static_cast<size_t>(id)] = id;
        std::shuffle(deck.begin(), deck.end(), random);
        hands.push_back(DealFrom(deck, size, jokers, random));
    }
    return hands;
}

// Hands drawn from a few neighbouring ranks of every suit, where runs and sets overlap
// most: the solver's slowest hands are of this kind, with both jokers.
std::vector<Hand> DenseHands(int size, int jokers, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Hand> hands;
    for (int i = 0; i < 512; ++i) {
        // The low rank is 0 to 8 and the width 3 to 5, so the highest rank reached is 8 + 5 - 1 =
        // 12 and a range never spills into the next suit.
        int low = static_cast<int>(random() % 9);
        int width = 3 + static_cast<int>(random() % 3);
        // Holds 12 to 20 cards, four suits of three to five ranks, which is enough for the hands
        // of 10 and 11 asked for below.
        std::vector<int> deck;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = low; rank < low + width; ++rank)
                deck.push_back(suit * 13 + rank);
        std::shuffle(deck.begin(), deck.end(), random);
        hands.push_back(DealFrom(deck, size, jokers, random));
    }
    return hands;
}

// Keeps the ids in the order given, since the hands below are written out in a chosen order.
Hand Ids(std::initializer_list<int> ids)
{
    Hand hand;
    for (int id : ids)
        hand.emplace_back(id);
    return hand;
}

// Hands that make the most candidates: long runs, full sets, both jokers.
std::vector<Hand> WorstHands()
{
    // The order matters: the benchmarks of single worst hands pick entries 0 to 5 by position,
    // while the later six are timed only as part of the mixed corpus.
    return {
        Ids({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 52, 53 }),
        Ids({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 52 }),
        Ids({ 2, 3, 4, 15, 16, 17, 28, 29, 30, 52, 53 }),
        Ids({ 4, 5, 6, 17, 18, 19, 30, 31, 32, 43, 53 }),
        Ids({ 0, 13, 26, 39, 1, 14, 27, 40, 2, 52, 53 }),
        Ids({ 5, 6, 7, 8, 9, 10, 11, 12, 25, 52, 53 }),
        // The slowest of many thousand seeded hands: near-complete grids of three ranks.
        Ids({ 15, 1, 53, 39, 13, 38, 52, 14, 27, 0, 26 }),
        Ids({ 5, 17, 52, 20, 4, 18, 43, 44, 31, 32, 53 }),
        Ids({ 14, 15, 2, 13, 53, 28, 0, 52, 36, 1, 40 }),
        Ids({ 53, 14, 3, 4, 43, 29, 52, 1, 17, 2, 40 }),
        Ids({ 28, 52, 53, 44, 33, 29, 27, 31, 14, 30, 40 }),
        Ids({ 22, 53, 9, 21, 52, 20, 19, 6, 8, 46, 34 }),
    };
}

// The hands must not be empty, as the first is read at once and the index wraps by their count.
// The time reported is an average over the hands visited, so one slow hand hardly shows in it.
void RunSort(benchmark::State& state, const std::vector<Hand>& hands)
{
    qb::SortingHelper helper;
    size_t next = 0;
    for (auto _ : state) {
        auto result = helper.Sort(hands[next], true);
        benchmark::DoNotOptimize(result);
        next = (next + 1) % hands.size();
    }
}

void RunFindGroups(benchmark::State& state, const std::vector<Hand>& hands)
{
    qb::SortingHelper helper;
    size_t next = 0;
    for (auto _ : state) {
        helper.FindGroups(hands[next], true);
        // The deadwood is read from the helper after the search, which gives the benchmark a
        // result to hold on to.
        benchmark::DoNotOptimize(helper.Deadwood());
        next = (next + 1) % hands.size();
    }
}

// Every hand of a mixed corpus timed on its own: each hand's fastest pass over the
// benchmark's iterations, reported as the median and the maximum over the corpus. The
// goal is a maximum of 5 microseconds.
std::vector<Hand> MixedCorpus()
{
    std::vector<Hand> corpus = WorstHands();
    // Each of the twelve batches takes the next seed, 100 to 111, so no two batches start from the
    // same random sequence.
    unsigned seed = 100;
    for (int size : { 10, 11 })
        for (int jokers : { 0, 1, 2 }) {
            // The loop variable is a plain reference to an element of the temporary batch, which
            // lives until the loop ends, so each hand can be moved out instead of copied.
            for (auto& hand : RandomHands(size, jokers, seed++))
                corpus.push_back(std::move(hand));
            for (auto& hand : DenseHands(size, jokers, seed++))
                corpus.push_back(std::move(hand));
        }
    // The corpus comes to 6156 hands: 12 worst ones, then two sizes times three joker counts times
    // two kinds of 512 hands.
    return corpus;
}

void SortPerHand(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<Hand> corpus = MixedCorpus();
    // Starts far above any real time in nanoseconds, so the first pass always replaces it.
    std::vector<double> fastest(corpus.size(), 1e18);
    qb::SortingHelper helper;
    for (auto _ : state) {
        for (size_t i = 0; i < corpus.size(); ++i) {
            auto start = Clock::now();
            auto result = helper.Sort(corpus[i], true);
            benchmark::DoNotOptimize(result);
            double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            // Keeping the minimum drops passes that were slowed by something else on the machine,
            // so what remains is close to the cost of the hand itself.
            fastest[i] = std::min(fastest[i], ns);
        }
    }
    std::vector<double> sorted = fastest;
    std::sort(sorted.begin(), sorted.end());
    state.counters["hands"] = static_cast<double>(corpus.size());
    state.counters["median_ns"] = sorted[sorted.size() / 2];
    // With 6156 hands the median is entry 3078 and this one is entry 6094, which leaves 61 entries
    // after it.
    state.counters["p99_ns"] = sorted[sorted.size() * 99 / 100];
    state.counters["max_ns"] = sorted.back();
}

// The hands are built as an argument, before the timed loop starts. The fixed seed gives the same
// hands again if the library calls the function more than once to settle its iteration count.
void SortTenNoJoker(benchmark::State& state) { RunSort(state, RandomHands(10, 0, 1)); }
void SortElevenNoJoker(benchmark::State& state) { RunSort(state, RandomHands(11, 0, 2)); }
void SortTenOneJoker(benchmark::State& state) { RunSort(state, RandomHands(10, 1, 3)); }
void SortElevenOneJoker(benchmark::State& state) { RunSort(state, RandomHands(11, 1, 4)); }
void SortTenTwoJokers(benchmark::State& state) { RunSort(state, RandomHands(10, 2, 5)); }
void SortElevenTwoJokers(benchmark::State& state) { RunSort(state, RandomHands(11, 2, 6)); }
// The braces make a corpus of one hand, so the index stays at 0 and the same hand is timed
// throughout.
void SortWorst(benchmark::State& state) { RunSort(state, { WorstHands()[static_cast<size_t>(state.range(0))] }); }

void FindGroupsTenNoJoker(benchmark::State& state) { RunFindGroups(state, RandomHands(10, 0, 7)); }
void FindGroupsElevenTwoJokers(benchmark::State& state) { RunFindGroups(state, RandomHands(11, 2, 8)); }
void FindGroupsWorst(benchmark::State& state) { RunFindGroups(state, { WorstHands()[static_cast<size_t>(state.range(0))] }); }

}

// One iteration passes over the whole corpus, so each hand's fastest time is the best of 20.
BENCHMARK(SortPerHand)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(SortTenNoJoker);
BENCHMARK(SortElevenNoJoker);
BENCHMARK(SortTenOneJoker);
BENCHMARK(SortElevenOneJoker);
BENCHMARK(SortTenTwoJokers);
BENCHMARK(SortElevenTwoJokers);
// Both ends are included, giving six benchmarks, one for each of the first six worst hands.
BENCHMARK(SortWorst)->DenseRange(0, 5);
BENCHMARK(FindGroupsTenNoJoker);
BENCHMARK(FindGroupsElevenTwoJokers);
BENCHMARK(FindGroupsWorst)->DenseRange(0, 5);
