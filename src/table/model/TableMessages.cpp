/*
 * Turns the server's table messages into typed records and refuses values the table cannot use.
 * Each reader takes its required keys through small helpers, which first convert a value to a
 * whole number and then pass it to a TableChecks function for its range. The first failure throws,
 * so a caller gets either a complete record or none. The checks look at one value or list at a
 * time; whether the cards agree with each other is judged later, by TableState::Breach.
 */
#include "table/model/TableMessages.h"

#include "foundation/JsonExtensions.h"
#include "table/model/CardData.h"

#include <fmt/format.h>

#include <climits>

namespace qb {

using nlohmann::json;

namespace {

// Card ids run from 0 to 53, so 54 is the first one refused.
constexpr int32_t HighestCardId = 53;
// No hand, pile or meld holds more cards than a deck with its jokers.
constexpr size_t MostCardsInAList = CardData::DeckWithJokers;
// "nc" when the server does not say which card the stock gives next.
constexpr int32_t NoNextCard = -1;

// A whole 32-bit number: a fraction or a value past 32 bits refuses the message instead
// of being read as 0; a value that is not a number at all makes the message unreadable.
int32_t WholeNumber(const json& value, std::string_view key)
{
    // The value is empty for a fraction or a number past 32 bits, and the throw below then quotes
    // it as it arrived.
    if (auto number = JsonExtensions::ReadInteger(value, key, INT32_MIN, INT32_MAX))
        return static_cast<int32_t>(*number);
    throw BadGameInput(fmt::format("\"{}\" holds {}, not a whole 32-bit number", key, value.dump()));
}

// A missing key throws from at, 0.5 fails in WholeNumber, and 2 converts but fails in
// TableChecks::Seat.
int32_t SeatAt(const json& message, std::string_view key)
{
    return TableChecks::Seat(WholeNumber(message.at(std::string(key)), key), key);
}

int32_t CardAt(const json& message, std::string_view key)
{
    return TableChecks::Card(WholeNumber(message.at(std::string(key)), key), key);
}

// A required array whose every element passes the check.
std::vector<int32_t> CheckedArray(const json& message, std::string_view key, int32_t (*check)(int32_t, std::string_view))
{
    // The check is passed in, so cards and seats share this loop. The key names the array in each
    // error, not the element's index.
    const json& array = message.at(std::string(key));
    // This test is needed because the loop below would also accept an object and walk over its
    // values.
    if (!array.is_array())
        throw BadGameInput(fmt::format("\"{}\" is not an array", key));
    std::vector<int32_t> values;
    values.reserve(array.size());
    for (const auto& element : array)
        values.push_back(check(WholeNumber(element, key), key));
    return values;
}

// A hand, a discard pile or a meld.
CardIdList CardArray(const json& message, std::string_view key)
{
    auto cards = CheckedArray(message, key, TableChecks::Card);
    // Each card is checked before the count, so a long list with a bad id is reported for the id.
    // Repeated ids pass here.
    TableChecks::CardCount(cards.size(), key);
    return cards;
}

std::optional<CardIdList> OptionalCardArray(const json& message, std::string_view key)
{
    // Only an absent key means no list. A key that holds null reaches CardArray and is refused as
    // not an array.
    if (!message.contains(key))
        return std::nullopt;
    return CardArray(message, key);
}

SeatList SeatArray(const json& message, std::string_view key)
{
    return CheckedArray(message, key, TableChecks::Seat);
}

std::vector<Player> PlayersAt(const json& message, std::string_view key)
{
    // Players are parsed first, since the seat check works on the finished Pos values.
    auto players = Player::FromJsonArray(message.at(std::string(key)));
    TableChecks::PlayerSeats(players, key);
    return players;
}

std::optional<int32_t> ScrambledNextCard(const json& message)
{
    // An absent "nc" and an explicit -1 both come out as none. Other values skip the card range
    // check, because the id is still scrambled and need not lie between 0 and 53.
    const int32_t next = JsonExtensions::GetInt(message, "nc", NoNextCard);
    return next == NoNextCard ? std::nullopt : std::optional(next);
}

}

// ---------------------------------------------------------------- checks

int32_t TableChecks::Seat(int32_t pos, std::string_view key)
{
    // Returns the seat it was given, so that a reader can check and assign in one step.
    if (pos != 0 && pos != 1)
        throw BadGameInput(fmt::format("\"{}\" holds seat {}", key, pos));
    return pos;
}

int32_t TableChecks::Card(int32_t cardId, std::string_view key)
{
    if (cardId < 0 || cardId > HighestCardId)
        throw BadGameInput(fmt::format("\"{}\" holds card {}", key, cardId));
    return cardId;
}

void TableChecks::CardCount(size_t count, std::string_view key)
{
    if (count > MostCardsInAList)
        throw BadGameInput(fmt::format("\"{}\" holds {} cards, more than a deck", key, count));
}

void TableChecks::PlayerSeats(const std::vector<Player>& players, std::string_view key)
{
    // Each seat is judged alone; this does not compare the players with each other.
    for (const auto& player : players)
        Seat(player.Pos, key);
}

// Checks a snapshot that TableData has already parsed. The parser settles the types and this
// settles the ranges, so it has to run before the snapshot is used.
void TableChecks::Table(const TableData& table)
{
    if (table.Players)
        PlayerSeats(*table.Players, "table.ps");
    // An inactive snapshot carries no turn, pile or passable seats, only their defaults, so there
    // is nothing further to check.
    if (!table.IsActive)
        return;
    Seat(table.CurrentPos, "table.cur_pos");
    if (table.Discard) {
        // The size is checked first, so an overlong pile is refused before its cards are walked.
        CardCount(table.Discard->size(), "table.discard");
        for (int cardId : *table.Discard)
            Card(cardId, "table.discard");
    }
    if (table.PassablePositions)
        for (int32_t pos : *table.PassablePositions)
            Seat(pos, "table.passable");
}

// ---------------------------------------------------------------- readers
// Each reads its keys in the order the server's faults are best reported in.

GameStart GameStart::FromJson(const json& message)
{
    GameStart start;
    start.OpenCard = CardAt(message, "open_card");
    start.CurrentPos = SeatAt(message, "cur_pos");
    start.Hand = CardArray(message, "hand");
    start.Round = JsonExtensions::GetInt(message, "cur_round");
    start.PointGapModifierId = JsonExtensions::GetInt(message, "point_gap_modifier_id");
    start.Players = PlayersAt(message, "ps");
    start.TurnSeconds = JsonExtensions::GetInt(message, "turn_seconds");
    start.StackSize = JsonExtensions::GetInt(message, "stack_size");
    return start;
}

Pass Pass::FromJson(const json& message)
{
    Pass pass;
    // NextCard is optional, while the passer, the passable seats and the hand must be present.
    pass.NextCard = ScrambledNextCard(message);
    pass.Passer = SeatAt(message, "cur_pos");
    pass.Passable = SeatArray(message, "passable");
    pass.Hand = CardArray(message, "hand");
    return pass;
}

TakeDiscard TakeDiscard::FromJson(const json& message)
{
    TakeDiscard take;
    take.Card = CardAt(message, "card_id");
    take.Pos = SeatAt(message, "pos");
    take.Hand = CardArray(message, "hand");
    return take;
}

TakeStack TakeStack::FromJson(const json& message)
{
    TakeStack take;
    // An absent card_id and -1 both mean the card was not told, and Card stays empty. Any other
    // value must be a real card: -2 gets past this test and is then refused by TableChecks::Card.
    if (const int32_t cardId = JsonExtensions::GetInt(message, "card_id", -1); cardId != -1)
        take.Card = TableChecks::Card(cardId, "card_id");
    take.StockCount = JsonExtensions::GetInt(message, "cards_left");
    take.Pos = SeatAt(message, "pos");
    take.Hand = CardArray(message, "hand");
    return take;
}

Throw Throw::FromJson(const json& message)
{
    Throw thrown;
    // The hand may be missing here, unlike in a pass or a take. The card may not: its default of
    // -1 fails the range check below.
    thrown.Hand = OptionalCardArray(message, "hand");
    // A discard without its card cannot be put on the pile.
    thrown.Card = TableChecks::Card(JsonExtensions::GetInt(message, "card_id", -1), "card_id");
    thrown.NextCard = ScrambledNextCard(message);
    thrown.Pos = SeatAt(message, "pos");
    // Pos is the seat that discarded and NextPos the seat to move now, which the server sends
    // under "cur_pos".
    thrown.NextPos = SeatAt(message, "cur_pos");
    thrown.StockCount = JsonExtensions::GetInt(message, "cards_left");
    thrown.Passable = SeatArray(message, "passable");
    thrown.Ended = JsonExtensions::GetBool(message, "ended", false);
    return thrown;
}

// Reads with the JSON library's own conversions, so a string in one of these keys throws that
// library's type error rather than BadGameInput.
ExtraTime ExtraTime::FromJson(const json& message)
{
    ExtraTime extra;
    extra.PlayerId = message.at("pl_id").get<int32_t>();
    extra.Milliseconds = message.at("extra_time").get<int64_t>();
    extra.Pos = message.at("pos").get<int32_t>();
    return extra;
}

TableSync TableSync::FromJson(const json& message)
{
    TableSync sync;
    sync.Table = TableData::FromJson(message.at("table"));
    // The table is checked before the hand and seat are read, so a bad table is the fault reported
    // when several are present.
    TableChecks::Table(sync.Table);
    sync.Hand = OptionalCardArray(message, "hand");
    sync.Pos = SeatAt(message, "pos");
    return sync;
}

TableLeave TableLeave::FromJson(const json& message)
{
    TableLeave leave;
    leave.Reason = JsonExtensions::GetInt(message, "reason");
    leave.Ended = JsonExtensions::GetBool(message, "ended", false);
    // The stake and the minimum entry may be absent and then read as 0; the reason has no such
    // default.
    leave.Stake = JsonExtensions::GetLong(message, "cost", 0);
    leave.MinEntry = JsonExtensions::GetLong(message, "min_entry", 0);
    return leave;
}

PlayerLeft PlayerLeft::FromJson(const json& message)
{
    PlayerLeft left;
    left.Pos = SeatAt(message, "pos");
    left.LeaverId = JsonExtensions::GetInt(message, "pl_id");
    left.Name = JsonExtensions::GetString(message, "name");
    // The list here comes under "players", not "ps" as in a dealt hand, and its seats get the same
    // check.
    left.Players = PlayersAt(message, "players");
    return left;
}

}
