#pragma once

#include <cstdint>
#include <string>

namespace qb {

// Suit numbers are not the order of the id blocks (hearts, spades, diamonds, clubs):
// orderings by suit use these numbers, so clubs sort first and spades last.
enum class CardSuit : int32_t { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3, Joker = 4 };

// One card named by its id: 0-12 hearts, 13-25 spades, 26-38 diamonds, 39-51 clubs
// (ace to king in each block), 52 and 53 the jokers.
class CardData final {
public:
    static constexpr int Joker1 = 52;
    static constexpr int Joker2 = 53;
    static constexpr int JokerSum = 15;
    static constexpr int DeckWithoutJokers = 52;
    static constexpr int DeckWithJokers = 54;

    CardData() : CardData(0) {}
    explicit CardData(int id) { SetId(id); }

    int Id() const { return _id; }
    void SetId(int id)
    {
        _id = id;
        _suit = GetSuitFromId(id);
        _number = id % 13 + 1;
    }
    CardSuit Suit() const { return _suit; }
    int Number() const { return _number; }

    bool IsJoker() const { return _suit == CardSuit::Joker; }
    int Sum() const { return IsJoker() ? JokerSum : (_number < 10 ? _number : 10); }
    int ComparisonSum() const { return Sum(); }
    std::string NumberString() const;
    std::string ToString() const;

    // Negative ids, like -1 for "no card", read as hearts.
    static CardSuit GetSuitFromId(int id)
    {
        if (id > 51)
            return CardSuit::Joker;
        if (id < 13)
            return CardSuit::Hearts;
        if (id < 26)
            return CardSuit::Spades;
        return id < 39 ? CardSuit::Diamonds : CardSuit::Clubs;
    }
    // Jokers count as much as they do in a hand.
    static int GetSumFromId(int id);
    static int GetAlternateJokerId(int id) { return id == Joker1 ? Joker2 : Joker1; }

    bool HasNextValue(const CardData& prev) const { return _number == prev._number + 1; }
    bool HasNextValueWithJoker(const CardData& prev, int jokerCount) const
    {
        return jokerCount != 0 && _number - prev._number == jokerCount + 1;
    }
    bool HasSameSuit(const CardData& other) const { return _suit == other._suit; }

    bool operator==(const CardData& other) const { return _id == other._id; }

private:
    int _id { 0 };
    CardSuit _suit { CardSuit::Hearts };
    int _number { 1 };
};

}
