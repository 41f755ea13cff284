/*
 * Works out a card's hand points from its id and its short display text from the stored suit and
 * number.
 */
#include "table/model/CardData.h"

namespace qb {

int CardData::GetSumFromId(int id)
{
    if (id > 51)
        return JokerSum;
    // Id 25 gives 25 % 13 + 1 = 13, a king, counted as 10; -1, for no card, gives 0.
    int number = id % 13 + 1;
    return number < 10 ? number : 10;
}

std::string CardData::NumberString() const
{
    switch (_number) {
    case 1:
        return "A";
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    default:
        return std::to_string(_number);
    }
}

std::string CardData::ToString() const
{
    switch (_suit) {
    case CardSuit::Joker:
        return _id == Joker1 ? "*1" : "*2";
    case CardSuit::Clubs:
        return "\u2663" + NumberString();
    case CardSuit::Diamonds:
        return "\u2666" + NumberString();
    case CardSuit::Hearts:
        return "\u2764" + NumberString();
    case CardSuit::Spades:
        return "\u2660" + NumberString();
    }
    return NumberString();
}

}
