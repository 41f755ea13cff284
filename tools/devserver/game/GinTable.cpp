/*
 * Runs a two-seat gin table: it shuffles and deals, checks moves, plays the bot's turns, scores
 * hands and decides when the match ends. A move that hands the turn over lets RunBot append the
 * bot's answer, so one call returns the whole chain of messages in order. A turn goes from ten
 * cards to eleven by a take and back to ten by a throw or a finish, and those sizes tell its
 * phases apart. Arrange is the shared measure of deadwood, used for the bot's choices and for the
 * defender's hand at the end.
 */
#include "devserver/game/GinTable.h"

#include "protocol/DeckHash.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace devserver {

using nlohmann::json;

namespace {

// Card ids run from 0 to 51 in blocks of thirteen per suit, with the ace low: 0 is an ace, 12 the
// king of the same suit, and 13 the ace of the next.
int Rank(int cardId) { return cardId % 13 + 1; }
int SuitBlock(int cardId) { return cardId / 13; }

bool Holds(const std::vector<int>& cards, int cardId)
{
    return std::find(cards.begin(), cards.end(), cardId) != cards.end();
}

// The card must be in the list: find would otherwise return end(), and erasing that is undefined.
// Callers check with Holds first or pass a card they took from the same list.
void RemoveCard(std::vector<int>& cards, int cardId)
{
    cards.erase(std::find(cards.begin(), cards.end(), cardId));
}

// Every run of three or more and every set of three or four the cards can form.
std::vector<std::vector<int>> CandidateMelds(const std::vector<int>& cards)
{
    std::vector<std::vector<int>> melds;
    std::map<int, std::vector<int>> byRank;
    for (int card : cards)
        byRank[Rank(card)].push_back(card);
    for (auto& [rank, same] : byRank) {
        const int count = static_cast<int>(same.size());
        // Each bit of the mask picks one card of this rank. Four cards of a rank give five melds:
        // the four triples and the full set.
        for (int mask = 0; mask < (1 << count); ++mask) {
            if (__builtin_popcount(mask) < 3)
                continue;
            std::vector<int> set;
            for (int i = 0; i < count; ++i)
                if (mask & (1 << i))
                    set.push_back(same[i]);
            melds.push_back(set);
        }
    }
    for (int block = 0; block < 4; ++block) {
        // A run of three can start at 11 at the latest (11, 12, 13). Each length from three up is
        // kept as its own candidate, so ranks 3 to 6 of a suit give 3-4-5, 3-4-5-6 and 4-5-6, and
        // Arrange may choose a shorter run to free a card for a set.
        for (int low = 1; low <= 11; ++low) {
            std::vector<int> run;
            for (int rank = low; rank <= 13 && Holds(cards, block * 13 + rank - 1); ++rank) {
                run.push_back(block * 13 + rank - 1);
                if (run.size() >= 3)
                    melds.push_back(run);
            }
        }
    }
    return melds;
}

}

json PointGapModifiers()
{
    // The two lists are read in pairs: a gap of 0 to 49 points gives 1, 50 to 99 gives 2, and 100
    // or more gives 3. AddMatchSummary depends on the ranges being in ascending order.
    json modifier = { { "id", GinTable::ModifierId }, { "max", 3 }, { "leave", 2 }, { "ranges", { 0, 50, 100 } }, { "multipliers", { 1, 2, 3 } } };
    json modifiers = json::array();
    modifiers.push_back(std::move(modifier));
    return modifiers;
}

GinTable::GinTable(int tableId, SeatInfo human, GinOptions options)
    : _tableId(tableId)
    , _options(options)
    , _random(options.seed)
{
    _seats[HumanSeat].info = std::move(human);
    // Dealer builds its id and chips from the table id and the options, so both must be set before
    // this. The seat is filled even when no bot plays; _botSeated says whether its occupant
    // counts.
    _seats[BotSeat].info = Dealer();
    _botSeated = options.botSeated;
    // Without a bot the table waits for Ready, so nobody may start out as ready.
    if (!_botSeated)
        for (auto& seat : _seats)
            seat.ready = false;
}

int GinTable::Value(int cardId)
{
    // Court cards count ten: card 12 has rank 13 and is worth 10, while card 0, an ace, is worth
    // 1.
    return std::min(Rank(cardId), 10);
}

bool GinTable::IsMeld(std::vector<int> cards, bool& run)
{
    // Claims from clients are checked here too, so ids out of range and repeated cards are turned
    // away before any rank is compared. The run flag is written only when the answer is true.
    if (cards.size() < 3)
        return false;
    for (int card : cards)
        if (card < 0 || card > 51)
            return false;
    std::sort(cards.begin(), cards.end());
    if (std::adjacent_find(cards.begin(), cards.end()) != cards.end())
        return false;
    const bool sameRank = std::all_of(cards.begin(), cards.end(), [&](int card) { return Rank(card) == Rank(cards[0]); });
    if (sameRank && cards.size() <= 4) {
        run = false;
        return true;
    }
    // After sorting, a run is a string of consecutive ids. The suit test is still needed, because
    // 12 and 13 are consecutive but are a king and the ace of the next suit. An ace cannot follow
    // a king: 11, 12 and 0 sort to 0, 11, 12 and fail.
    for (size_t i = 1; i < cards.size(); ++i)
        if (SuitBlock(cards[i]) != SuitBlock(cards[0]) || cards[i] != cards[i - 1] + 1)
            return false;
    run = true;
    return true;
}

// The arrangement that leaves the least deadwood, by an exhaustive choice of melds.
GinTable::Arrangement GinTable::Arrange(const std::vector<int>& cards)
{
    const auto candidates = CandidateMelds(cards);
    Arrangement best;
    // The starting answer is no melds at all, so a hand without any comes back whole as deadwood.
    best.deadwood = cards;
    best.sum = std::accumulate(cards.begin(), cards.end(), 0, [](int sum, int card) { return sum + Value(card); });
    std::vector<int> chosen;
    std::function<void(size_t, std::vector<int>)> walk = [&](size_t from, std::vector<int> left) {
        const int sum = std::accumulate(left.begin(), left.end(), 0, [](int total, int card) { return total + Value(card); });
        // Strictly less, so among equally good arrangements the first one found stays. Each card
        // is worth at least 1, so a sum of 0 means that no deadwood is left.
        if (sum < best.sum) {
            best.sum = sum;
            best.deadwood = left;
            best.melds.clear();
            for (int index : chosen) {
                bool run = false;
                IsMeld(candidates[index], run);
                best.melds.push_back({ candidates[index], run });
            }
        }
        // Going on from i + 1 tries each combination of melds once, in one order. A meld is usable
        // only while all its cards are still left, which keeps a card from serving in both a run
        // and a set.
        for (size_t i = from; i < candidates.size(); ++i) {
            const auto& meld = candidates[i];
            if (!std::all_of(meld.begin(), meld.end(), [&](int card) { return Holds(left, card); }))
                continue;
            auto rest = left;
            for (int card : meld)
                RemoveCard(rest, card);
            chosen.push_back(static_cast<int>(i));
            walk(i + 1, rest);
            chosen.pop_back();
        }
    };
    walk(0, cards);
    return best;
}

int GinTable::BestThrow(const std::vector<int>& hand, int forbidden, Arrangement& after)
{
    // Tries each card as the throw and arranges what remains. On equal deadwood the card of higher
    // value goes, so a king is thrown before a four. The forbidden card is skipped; if nothing
    // else is there, the result is -1 and after stays untouched.
    int best = -1;
    for (int card : hand) {
        if (card == forbidden)
            continue;
        auto rest = hand;
        RemoveCard(rest, card);
        auto arrangement = Arrange(rest);
        if (best == -1 || arrangement.sum < after.sum || (arrangement.sum == after.sum && Value(card) > Value(best))) {
            best = card;
            after = std::move(arrangement);
        }
    }
    return best;
}

// ---------------------------------------------------------------- messages

json GinTable::Refuse(const std::string& code, const std::string& reason) const
{
    // OnTable sends any message with a nonzero result to the caller alone, so a refusal does not
    // reach the other player.
    return { { "_c", code }, { "result", Refused }, { "err_code", reason } };
}

json GinTable::PlayerJson(int seat) const
{
    const auto& info = _seats[seat].info;
    return { { "id", info.playerId }, { "pos", seat }, { "name", info.name }, { "points", _seats[seat].points },
        { "wins", _seats[seat].handsWon }, { "is_ready", _seats[seat].ready }, { "rb", info.bot }, { "chips", info.chips } };
}

json GinTable::PlayersJson() const
{
    json players = json::array();
    players.push_back(PlayerJson(HumanSeat));
    // The second seat serves either a bot or a guest, and its stored info outlasts both; it is
    // listed only while one of the flags is set.
    if (_botSeated || _guestSeated)
        players.push_back(PlayerJson(BotSeat));
    return players;
}

int GinTable::ScrambledNext() const
{
    // The back of the stock is the card TakeStock will hand out next. It is masked by an XOR with
    // the shared constant, which the same XOR undoes; -1 stands for an empty stock.
    return _stock.empty() ? -1 : (_stock.back() ^ qb::DeckHash::HashXor);
}

json GinTable::TableJson() const
{
    json table = { { "id", _tableId }, { "target_points", _options.targetPoints }, { "cost", _options.cost },
        { "point_gap_modifier_id", ModifierId }, { "ps", PlayersJson() }, { "has_jokers", false }, { "is_active", _handActive } };
    // These fields describe a hand in play, so between hands they are left out and not sent with
    // stale values.
    if (_handActive) {
        table["is_discard_locked"] = _discardLocked;
        table["stack_size"] = _stock.size();
        table["discard"] = _discard;
        table["cur_pos"] = _currentPos;
        table["nc"] = ScrambledNext();
        table["passable"] = _passable;
    }
    return table;
}

json GinTable::JoinReply(int seat) const
{
    return { { "_c", "lo_3" }, { "result", 0 }, { "table", TableJson() }, { "players", PlayersJson() }, { "pos", seat } };
}

bool GinTable::SeatGuest(SeatInfo guest)
{
    // One seat, one occupant: a guest cannot replace a bot or another guest, nor join during a
    // hand.
    if (_botSeated || _guestSeated || _handActive)
        return false;
    _guestSeated = true;
    _seats[BotSeat].info = std::move(guest);
    _seats[BotSeat].ready = false;
    return true;
}

int GinTable::SeatOf(int playerId) const
{
    if (_seats[HumanSeat].info.playerId == playerId)
        return HumanSeat;
    // The second seat keeps the dealer's info while empty, so an id match there counts only when
    // the seat is taken.
    return (_botSeated || _guestSeated) && _seats[BotSeat].info.playerId == playerId ? BotSeat : -1;
}

void GinTable::UpdateChips(int playerId, int64_t chips)
{
    // A bot's chips stay as Dealer set them, and an id that is not seated here changes nothing.
    if (const int seat = SeatOf(playerId); seat >= 0 && !_seats[seat].info.bot)
        _seats[seat].info.chips = chips;
}

SeatInfo GinTable::Dealer() const
{
    return { 9000 + _tableId, "Dealer Bot", true, 12 * _options.cost };
}

json GinTable::GuestLeaves()
{
    // Copied before Dealer overwrites the seat, as the message still has to name the guest. The
    // flag is cleared first, so the player list in the message no longer has them. A running match
    // is not ended here; LeaveMatch does that.
    const SeatInfo guest = _seats[BotSeat].info;
    _guestSeated = false;
    _seats[BotSeat].info = Dealer();
    return { { "_c", "tb_10" }, { "pos", BotSeat }, { "pl_id", guest.playerId }, { "name", guest.name }, { "players", PlayersJson() } };
}

json GinTable::WithHands(json message) const
{
    // Carries both private hands in one message when a guest plays, under separate keys. ViewFor
    // must run before such a message is sent, or each player would see the other's cards. The
    // hands are read now, so callers change them before calling this.
    message["hand"] = _seats[HumanSeat].hand;
    if (_guestSeated)
        message[GuestHandKey] = _seats[BotSeat].hand;
    return message;
}

// Each seat hears its own hand, and only the taker the card a stock take gave.
json GinTable::ViewFor(json message, int seat) const
{
    const auto guestHand = message.find(GuestHandKey);
    // No guest hand means the message was not built for two people, so it goes out as it is.
    if (guestHand == message.end())
        return message;
    if (seat == BotSeat)
        message["hand"] = *guestHand;
    message.erase(GuestHandKey);
    // A stock draw is hidden from the opponent, who still learns from the other fields that a card
    // was taken.
    if (message.value("_c", "") == "g_5" && message.value("pos", -1) != seat)
        message.erase("card_id");
    if (message.contains("chest_drop_result") && message.value("winner_pl_id", 0) != _seats[seat].info.playerId)
        message.erase("chest_drop_result");
    return message;
}

json GinTable::SatDown(int seat) const { return { { "_c", "tb_12" }, { "player", PlayerJson(seat) } }; }

json GinTable::Sync(int seat) const
{
    // Holds this seat's own hand only, so it must be sent to that seat and to nobody else.
    return { { "_c", "g_12" }, { "result", 0 }, { "table", TableJson() }, { "hand", _seats[seat].hand }, { "pos", seat } };
}

bool GinTable::InPassable(int seat) const
{
    return Holds(_passable, seat);
}

// ---------------------------------------------------------------- hands

GinTable::Messages GinTable::StartHand()
{
    ++_round;
    _stock.resize(52);
    // The deck is rebuilt in id order before each shuffle, so a deal depends on nothing but the
    // state of the seeded generator.
    std::iota(_stock.begin(), _stock.end(), 0);
    std::shuffle(_stock.begin(), _stock.end(), _random);
    for (auto& seat : _seats)
        seat.hand.clear();
    // Ten cards each, dealt in turn from the back of the stock. With the open card taken as well,
    // 31 cards remain to draw.
    for (int i = 0; i < 20; ++i) {
        _seats[i % 2].hand.push_back(_stock.back());
        _stock.pop_back();
    }
    _discard = { _stock.back() };
    _stock.pop_back();
    // The opening seat alternates: seat 0 in round 1, seat 1 in round 2. Both seats start as
    // passable, meaning each may still decline the open card.
    const int first = (_round - 1) % 2;
    _passable = { first, Other(first) };
    _discardLocked = false;
    _takenFromDiscard = -1;
    _currentPos = first;
    _extraTimeGiven = false;
    _handActive = true;
    // Round 1 is the start of a match, so the scores are cleared here, before the player list for
    // g_1 is built.
    if (_round == 1)
        for (auto& seat : _seats)
            seat.points = seat.handsWon = 0;
    Messages out { WithHands({ { "_c", "g_1" }, { "open_card", _discard.back() }, { "cur_pos", first }, { "cur_round", _round },
        { "point_gap_modifier_id", ModifierId }, { "ps", PlayersJson() }, { "turn_seconds", _options.turnSeconds },
        { "stack_size", _stock.size() } }) };
    // If the bot opens the hand, its whole first turn is appended after g_1.
    RunBot(out);
    return out;
}

GinTable::Messages GinTable::SeatBot()
{
    if (_botSeated || _guestSeated)
        return { Refuse("tb_20", "seat_taken") };
    _botSeated = true;
    return { { { "_c", "tb_20" }, { "result", 0 } }, { { "_c", "tb_12" }, { "player", PlayerJson(BotSeat) } } };
}

GinTable::Messages GinTable::Ready(double botReadyDelay, int seat)
{
    // A round above 0 without a finished match means the table is between hands, where NextHand
    // continues and a ready makes no sense.
    if (_handActive || (_round > 0 && !_matchOver))
        return { Refuse("lo_15", "game_running") };
    Messages out { { { "_c", "lo_15" }, { "result", 0 }, { "pl_id", _seats[seat].info.playerId } } };
    _seats[seat].ready = true;
    // With a guest, the first ready is only announced; the second one deals. With an empty second
    // seat the table keeps waiting, and a seated bot is ready at once.
    if (_guestSeated && !(_seats[HumanSeat].ready && _seats[BotSeat].ready))
        return out;
    if (!_botSeated && !_guestSeated)
        return out;
    if (_botSeated) {
        _seats[BotSeat].ready = true;
        out.push_back({ { "_c", "lo_15" }, { "result", 0 }, { "__d", botReadyDelay }, { "pl_id", _seats[BotSeat].info.playerId } });
    }
    // Setting the round back to 0 makes StartHand count this deal as round 1 and clear the old
    // scores. It has to happen before the call.
    if (_matchOver) {
        _matchOver = false;
        _round = 0;
    }
    for (auto& message : StartHand())
        out.push_back(std::move(message));
    return out;
}

GinTable::Messages GinTable::PlayerIdle(int seat)
{
    if (!_handActive || seat != _currentPos)
        return { Refuse("g_7", "not_your_turn") };
    // The first timeout of a turn buys extra time and the second has the turn played by Idle. The
    // flag is reset whenever the turn passes on, so each turn gets its own extension.
    if (_extraTimeGiven)
        return Idle();
    _extraTimeGiven = true;
    return { { { "_c", "g_11" }, { "pl_id", _seats[seat].info.playerId }, { "extra_time", ExtraTimeMilliseconds }, { "pos", seat } } };
}

GinTable::Messages GinTable::NextHand(int seat)
{
    if (_handActive || _matchOver)
        return { Refuse("tb_1", _handActive ? "hand_in_progress" : "match_over") };
    if (_guestSeated) {
        // Both players must ask before the next hand is dealt. The first request returns no
        // messages, and the marks are cleared so that the following hand needs two again.
        _nextHandAsked[seat] = true;
        if (!_nextHandAsked[Other(seat)])
            return {};
        _nextHandAsked = {};
    }
    // With a limit of 3, the bot leaves when the hand after round 3 is asked for; 0 turns this
    // off.
    if (_options.botLeavesAfterHands > 0 && _round >= _options.botLeavesAfterHands && _botSeated)
        return BotLeaves();
    return StartHand();
}

GinTable::Messages GinTable::BotLeaves()
{
    if (!_botSeated)
        return {};
    Messages out;
    // A running match is ended while the bot is still seated, so the summary lists both players.
    // Only then is the seat emptied and the departure announced.
    if (_round > 0 && !_matchOver)
        out.push_back(EndMatchByLeave(BotSeat, false));
    _botSeated = false;
    _seats[BotSeat].ready = false;
    const auto& bot = _seats[BotSeat].info;
    out.push_back({ { "_c", "tb_10" }, { "pos", BotSeat }, { "pl_id", bot.playerId }, { "name", bot.name }, { "players", PlayersJson() } });
    return out;
}

std::optional<json> GinTable::LeaveMatch(int leaver)
{
    // Nothing to forfeit before the first hand or after the match is over.
    if (_round == 0 || _matchOver)
        return std::nullopt;
    return EndMatchByLeave(leaver, false);
}

json GinTable::EndMatchByLeave(int leaver, bool idle)
{
    const int winner = Other(leaver);
    _handActive = false;
    _matchOver = true;
    // The other seat gets one more hand won, but no points are added, so the gap in the summary is
    // the one at the time of leaving.
    ++_seats[winner].handsWon;
    for (auto& seat : _seats)
        seat.ready = false;
    _humanStreak = winner == HumanSeat ? _humanStreak + 1 : 0;
    _lastEnding = idle ? "idle" : "leave";
    json message = { { "_c", "g_13" }, { "is_idle", idle } };
    AddMatchSummary(message, winner);
    return message;
}

GinTable::Messages GinTable::Pass(int seat)
{
    if (seat == HumanSeat)
        _humanIdleTurns = 0;
    if (!CanAct(seat) || !InPassable(seat))
        return { Refuse("g_3", "cannot_pass") };
    // Once both seats have declined, the open card is locked and the next turn must draw from the
    // stock. From {0, 1}, seat 0 passes and leaves {1}; seat 1 passes, the list is empty, and seat
    // 0 is to move again with the discard locked.
    RemoveCard(_passable, seat);
    if (_passable.empty())
        _discardLocked = true;
    _currentPos = Other(seat);
    _extraTimeGiven = false;
    // Here cur_pos names the seat that passed, unlike in g_6, where it is the seat to move next.
    Messages out { WithHands({ { "_c", "g_3" }, { "result", 0 }, { "cur_pos", seat }, { "passable", _passable }, { "nc", ScrambledNext() } }) };
    RunBot(out);
    return out;
}

GinTable::Messages GinTable::TakeDiscard(int seat, int cardId)
{
    if (seat == HumanSeat)
        _humanIdleTurns = 0;
    auto& hand = _seats[seat].hand;
    // Ten cards means nothing has been taken this turn. The client must name the card on top, so a
    // request based on an older pile is refused.
    if (!CanAct(seat) || hand.size() != 10 || _discardLocked || _discard.empty() || _discard.back() != cardId)
        return { Refuse("g_4", "cannot_take_discard") };
    _discard.pop_back();
    hand.push_back(cardId);
    // Remembered so that the bot does not throw the same card straight back. Taking the open card
    // also ends the passing round for both seats.
    _takenFromDiscard = cardId;
    _passable.clear();
    return { WithHands({ { "_c", "g_4" }, { "result", 0 }, { "card_id", cardId }, { "pos", seat } }) };
}

GinTable::Messages GinTable::TakeStock(int seat)
{
    if (seat == HumanSeat)
        _humanIdleTurns = 0;
    auto& hand = _seats[seat].hand;
    // While a seat may still decline the open card, it has to pass or take that card before it can
    // draw.
    if (!CanAct(seat) || hand.size() != 10 || InPassable(seat) || _stock.empty())
        return { Refuse("g_5", "cannot_take_stock") };
    const int cardId = _stock.back();
    _stock.pop_back();
    hand.push_back(cardId);
    _takenFromDiscard = -1;
    _passable.clear();
    // A draw lifts the lock that two passes set, so the card thrown next can be taken as usual.
    _discardLocked = false;
    json reply = { { "_c", "g_5" }, { "result", 0 } };
    // The bot's draw is kept from the human player: at a table without a guest, the card is named
    // only when the human drew it.
    if (seat == HumanSeat || _guestSeated)
        reply["card_id"] = cardId;
    reply["cards_left"] = _stock.size();
    reply["pos"] = seat;
    return { WithHands(std::move(reply)) };
}

json GinTable::ApplyThrow(int seat, int cardId)
{
    // Makes no checks of its own: Throw has verified the card, and the bot passes one from its own
    // hand.
    RemoveCard(_seats[seat].hand, cardId);
    _discard.push_back(cardId);
    _currentPos = Other(seat);
    _extraTimeGiven = false;
    // The throw after the last draw ends the hand with no winner and no points. Ending it now
    // means no turn begins without a card to draw, and NextHand can deal again since the match is
    // not over.
    const bool ended = _stock.empty();
    if (ended) {
        _handActive = false;
        _lastEnding = "no_cards";
    }
    return WithHands({ { "_c", "g_6" }, { "result", 0 }, { "card_id", cardId }, { "nc", ScrambledNext() }, { "pos", seat },
        { "cur_pos", _currentPos }, { "cards_left", _stock.size() }, { "passable", _passable }, { "ended", ended } });
}

GinTable::Messages GinTable::Throw(int seat, int cardId)
{
    if (seat == HumanSeat)
        _humanIdleTurns = 0;
    // Eleven cards means a card has been taken and one is owed back.
    if (!CanAct(seat) || _seats[seat].hand.size() != 11 || !Holds(_seats[seat].hand, cardId))
        return { Refuse("g_6", "cannot_throw") };
    Messages out { ApplyThrow(seat, cardId) };
    RunBot(out);
    return out;
}

GinTable::Messages GinTable::Idle()
{
    if (!_handActive)
        return { Refuse("g_7", "no_hand") };
    const int seat = _currentPos;
    // Worked out before the moves below, because Pass, TakeStock and Throw reset the counter as if
    // the player had acted. It is written back at the end. With a limit of 3, the third idle turn
    // in a row ends the match.
    const int idled = seat == HumanSeat ? _humanIdleTurns + 1 : 0;
    if (seat == HumanSeat && _options.idleTurnsToRemove > 0 && idled >= _options.idleTurnsToRemove)
        return { EndMatchByLeave(seat, true) };
    Messages out;
    if (InPassable(seat)) {
        out = Pass(seat);
    } else if (_seats[seat].hand.size() == 10) {
        out = TakeStock(seat);
        // TakeStock puts the new card at the back, so the card just drawn is the one thrown and
        // the player's ten cards stay as they were.
        const int taken = _seats[seat].hand.back();
        for (auto& message : Throw(seat, taken))
            out.push_back(std::move(message));
    } else {
        Arrangement after;
        // Already eleven cards: the throw that leaves the least deadwood is made, with -1
        // forbidding none.
        out = Throw(seat, BestThrow(_seats[seat].hand, -1, after));
    }
    _humanIdleTurns = idled;
    return out;
}

// ---------------------------------------------------------------- the bot

void GinTable::RunBot(Messages& out)
{
    if (!_botSeated)
        return;
    const size_t before = out.size();
    // Goes on until the turn is the human's or the hand has ended. A pass can bring the turn back
    // to the bot only through another player's move, so the loop ends after at most one turn.
    while (_handActive && _currentPos == BotSeat) {
        auto& hand = _seats[BotSeat].hand;
        if (!InPassable(BotSeat)) {
            BotTakeAndThrow(out);
            continue;
        }
        auto withOpen = hand;
        withOpen.push_back(_discard.back());
        Arrangement after;
        BestThrow(withOpen, _discard.back(), after);
        // The open card must save more than 4 points to be worth taking: from 40, a best result of
        // 35 is enough, 36 is not. BestThrow may not throw the card back, so the comparison is
        // with a hand that really keeps it.
        if (_options.botTakesDiscard && after.sum < Arrange(hand).sum - 4) {
            auto taken = TakeDiscard(BotSeat, _discard.back());
            out.insert(out.end(), taken.begin(), taken.end());
            BotTakeAndThrow(out);
            continue;
        }
        // Repeats the state changes of Pass in place, since Pass calls RunBot itself and would
        // nest this loop.
        RemoveCard(_passable, BotSeat);
        if (_passable.empty())
            _discardLocked = true;
        _currentPos = HumanSeat;
        _extraTimeGiven = false;
        out.push_back(WithHands({ { "_c", "g_3" }, { "result", 0 }, { "cur_pos", BotSeat }, { "passable", _passable }, { "nc", ScrambledNext() } }));
    }
    // Only the messages added here are delayed; those before the mark belong to the human's own
    // move and go out at once.
    if (_options.botDelay > 0)
        for (size_t i = before; i < out.size(); ++i)
            out[i]["__d"] = _options.botDelay;
}

void GinTable::BotTakeAndThrow(Messages& out)
{
    auto& hand = _seats[BotSeat].hand;
    // Eleven cards mean that the bot has just taken the open card, so it goes straight to the
    // throw.
    if (hand.size() == 10) {
        bool takeDiscard = false;
        if (_options.botTakesDiscard && !_discardLocked && !_discard.empty()) {
            auto withTop = hand;
            withTop.push_back(_discard.back());
            Arrangement after;
            BestThrow(withTop, _discard.back(), after);
            // Outside the opening passes any saving is enough, without the margin of 4 used for
            // the open card.
            takeDiscard = after.sum < Arrange(hand).sum;
        }
        auto taken = takeDiscard ? TakeDiscard(BotSeat, _discard.back()) : TakeStock(BotSeat);
        out.insert(out.end(), taken.begin(), taken.end());
    }
    Arrangement after;
    const int thrown = BestThrow(hand, _takenFromDiscard, after);
    // With knocking enabled the bot ends the hand as soon as its best throw allows it. The thrown
    // card leaves the hand first, as it does in Finish; with knocking off the bot plays on even
    // with no deadwood.
    if (_options.botKnocks && after.sum <= KnockLimit) {
        RemoveCard(hand, thrown);
        out.push_back(EndHand(BotSeat, after, thrown, after.sum == 0));
        return;
    }
    out.push_back(ApplyThrow(BotSeat, thrown));
}

// ---------------------------------------------------------------- the end of a hand

void GinTable::AddMatchSummary(json& message, int winner) const
{
    const int gap = std::abs(_seats[0].points - _seats[1].points);
    int multiplier = 1;
    const json modifier = PointGapModifiers().at(0);
    // The last range reached wins, so a gap of 60 passes 0 and 50 and gives 2. The multiplier is
    // reported beside the pot and is not applied to total_pot.
    for (size_t i = 0; i < modifier["ranges"].size(); ++i)
        if (gap >= modifier["ranges"][i].get<int>())
            multiplier = modifier["multipliers"][i].get<int>();
    message["wins"] = json::array({ { { "pos", 0 }, { "wins", _seats[0].handsWon } }, { { "pos", 1 }, { "wins", _seats[1].handsWon } } });
    message["winner_pl_id"] = _seats[winner].info.playerId;
    message["total_pot"] = _options.cost * 2;
    message["point_gap"] = gap;
    message["pot_multiplier"] = multiplier;
    message["ps"] = PlayersJson();
}

std::optional<GinTable::Arrangement> GinTable::CheckClaim(int seat, const json& claim, int& thrown, std::string& reason) const
{
    // The claim comes from the client, so a missing field or a wrong type throws inside the JSON
    // calls and becomes the reason unreadable_claim.
    try {
        const auto& hand = _seats[seat].hand;
        thrown = claim.at("thrown").get<int>();
        if (!Holds(hand, thrown)) {
            reason = "thrown_not_in_hand";
            return std::nullopt;
        }
        Arrangement claimed;
        std::vector<int> covered;
        for (const auto& group : claim.at("groups")) {
            Meld meld { group.at("cards").get<std::vector<int>>(), false };
            if (!IsMeld(meld.cards, meld.run)) {
                reason = "invalid_meld";
                return std::nullopt;
            }
            covered.insert(covered.end(), meld.cards.begin(), meld.cards.end());
            claimed.melds.push_back(meld);
        }
        claimed.deadwood = claim.at("deadwood").get<std::vector<int>>();
        covered.insert(covered.end(), claimed.deadwood.begin(), claimed.deadwood.end());
        covered.push_back(thrown);
        auto expected = hand;
        std::sort(expected.begin(), expected.end());
        std::sort(covered.begin(), covered.end());
        // Groups, deadwood and the thrown card together must be exactly the eleven cards held.
        // Comparing sorted lists catches a card that is missing, used twice or not in the hand.
        if (covered != expected) {
            reason = "cards_do_not_match_hand";
            return std::nullopt;
        }
        // The value is counted here from the cards, not taken from the client. The player's own
        // arrangement stands even if Arrange would find a better one.
        for (int card : claimed.deadwood)
            claimed.sum += Value(card);
        if (claimed.sum > KnockLimit) {
            reason = "deadwood_too_high";
            return std::nullopt;
        }
        // The flag has to agree both ways: claiming gin with deadwood is refused, and so is having
        // none without claiming it.
        if (claim.at("is_gin").get<bool>() != (claimed.sum == 0 && claimed.deadwood.empty())) {
            reason = "gin_flag_mismatch";
            return std::nullopt;
        }
        return claimed;
    } catch (const json::exception&) {
        reason = "unreadable_claim";
        return std::nullopt;
    }
}

GinTable::Messages GinTable::Finish(int seat, const json& claim)
{
    if (seat == HumanSeat)
        _humanIdleTurns = 0;
    if (!CanAct(seat) || _seats[seat].hand.size() != 11)
        return { Refuse("g_8", "not_your_turn") };
    int thrown = -1;
    std::string reason;
    // The claim may be nested under "data" or lie at the top level of the request.
    const auto claimed = CheckClaim(seat, claim.contains("data") ? claim.at("data") : claim, thrown, reason);
    if (!claimed)
        return { Refuse("g_8", reason) };
    RemoveCard(_seats[seat].hand, thrown);
    return { EndHand(seat, *claimed, thrown, claimed->deadwood.empty()) };
}

json GinTable::EndHand(int finisher, const Arrangement& finisherHand, int thrown, bool gin)
{
    const int defender = Other(finisher);
    // The defender makes no claim; the best arrangement is found for them. The finisher's comes in
    // ready, with the thrown card already out of the hand.
    const Arrangement defenderHand = Arrange(_seats[defender].hand);
    // A copy to extend with laid-off cards; the message still sends the finisher's original melds
    // and lists the additions separately.
    auto melds = finisherHand.melds;
    std::vector<int> left = defenderHand.deadwood;
    json addResults = json::array();
    // Cards laid in front of each meld so far: the first goes next to it (-1), the next
    // one further out (-2), as the client orders them.
    std::vector<int> inFront(melds.size(), 0);
    // Lay the defender's deadwood off onto the knocker's melds while any card fits.
    for (bool laid = !gin; laid;) {
        // Each card laid starts the search again, because it can open a place for another: with
        // 4-5-6 on the table, a 7 makes room for an 8. After gin the loop does not run at all.
        laid = false;
        for (size_t m = 0; m < melds.size() && !laid; ++m) {
            for (int card : left) {
                auto extended = melds[m].cards;
                extended.push_back(card);
                bool run = false;
                if (!IsMeld(extended, run) || run != melds[m].run)
                    continue;
                const bool front = run && card < *std::min_element(melds[m].cards.begin(), melds[m].cards.end());
                std::sort(extended.begin(), extended.end());
                melds[m].cards = extended;
                // At the back the index is the card's place in the grown meld: a 7 added to 4-5-6
                // gets 3. In front of it, a 3 gets -1 and then a 2 gets -2.
                const int index = front ? -(++inFront[m]) : static_cast<int>(extended.size()) - 1;
                addResults.push_back({ { "group_index", m }, { "in_group_index", index }, { "dw_card_id", card } });
                RemoveCard(left, card);
                laid = true;
                // Leaves the loop at once, since RemoveCard has changed the list being walked.
                break;
            }
        }
    }
    const int defenderSum = std::accumulate(left.begin(), left.end(), 0, [](int sum, int card) { return sum + Value(card); });
    int winner = finisher;
    int pointsWon = 0;
    bool undercut = false;
    if (gin) {
        pointsWon = defenderHand.sum + GinBonus;
        _lastEnding = "gin";
    } else if (finisherHand.sum < defenderSum) {
        pointsWon = defenderSum - finisherHand.sum;
        _lastEnding = "knock";
    } else {
        // A tie goes to the defender. A knock with 6 against 25 wins 19 points; with 7 against 7
        // it is an undercut worth the bonus alone.
        undercut = true;
        winner = defender;
        pointsWon = finisherHand.sum - defenderSum + UndercutBonus;
        _lastEnding = "undercut";
    }
    _seats[winner].points += pointsWon;
    ++_seats[winner].handsWon;
    _handActive = false;
    // Checked after the points are added, for the winner only, as the other score has not changed.
    _matchOver = _seats[winner].points >= _options.targetPoints;
    if (_matchOver) {
        // Clears the old agreement, so a rematch needs a fresh ready from the players.
        for (auto& seat : _seats)
            seat.ready = false;
        _humanStreak = winner == HumanSeat ? _humanStreak + 1 : 0;
    }

    // The id is the position in the list, which is what group_index in add_results refers to.
    const auto groupsJson = [](const std::vector<Meld>& list) {
        json groups = json::array();
        for (size_t i = 0; i < list.size(); ++i)
            groups.push_back({ { "id", i }, { "cards", list[i].cards } });
        return groups;
    };
    json message = { { "_c", "g_8" }, { "result", 0 }, { "pos", finisher }, { "groups", groupsJson(finisherHand.melds) },
        { "deadwood", finisherHand.deadwood }, { "opponent_groups", groupsJson(defenderHand.melds) },
        { "opponent_deadwood", defenderHand.deadwood }, { "thrown", thrown }, { "points_won", pointsWon }, { "is_gin", gin },
        { "is_undercut", undercut }, { "is_completed", _matchOver }, { "add_results", addResults } };
    if (_matchOver) {
        // Built after the scores are updated, so the gap and the player list include this hand.
        AddMatchSummary(message, winner);
        message["streak_xp"] = 0;
        // A match the player wins drops a chest into a free slot.
        if (!_seats[winner].info.bot)
            message["chest_drop_result"] = { { "slots_full", false }, { "chest_id", DroppedChestId } };
    }
    return message;
}

}
