/*
 * Plays a two-seat card table in memory, where each action changes the shared deck, discard pile,
 * hands and current seat and answers with a JSON string. Join creates the seats and StartGame
 * deals into them, so they run in that order before any move; a seat that does not exist makes
 * at() throw. After the deal, a round of passes over the open card gives way to taking and
 * throwing, and IdleCheck moves for a seat that does nothing. Seat 0 also keeps its hand as JSON
 * text in HandStatus, which is rebuilt whenever its cards change and which FinishHand reads for
 * the opponent's side.
 */
#include "table/model/TestGameServer.h"

#include "engine/Debug.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace qb {

using Json = nlohmann::ordered_json;

TestGameServer::TestGameServer(uint32_t seed)
    : _random(seed)
{
    if (!_instance)
        _instance = this;
}

TestGameServer::~TestGameServer()
{
    // Destroying an unregistered server must leave the registered one in place, so only the owner
    // clears the pointer.
    if (_instance == this)
        _instance = nullptr;
}

std::string TestGameServer::Join()
{
    // emplace keeps an existing entry, so without this clear a second Join would hand back the old
    // seats with their old cards.
    _players.clear();
    _players.emplace(0, TestPlayer::Create("Tester West", 0));
    _players.emplace(1, TestPlayer::Create("Tester East", 1));
    _cost = std::uniform_int_distribution<int32_t>(500, 1999)(_random);
    _targetScore = std::uniform_int_distribution<int>(0, 1)(_random) == 0 ? 50 : 100;
    Json reply;
    reply["players"] = Json::array({ _players.at(0).ToJson(), _players.at(1).ToJson() });
    reply["game_cost"] = _cost;
    reply["target_score"] = _targetScore;
    return reply.dump();
}

std::string TestGameServer::StartGame()
{
    _deck.clear();
    // The ids go in ascending and are not shuffled, so every deal is the same: seat 0 gets 51 down
    // to 42, seat 1 gets 41 down to 32, card 31 opens the discard pile, and 31 cards (0 to 30)
    // stay in the deck.
    for (int32_t id = 0; id <= 51; ++id)
        _deck.push_back(id);
    _players.at(0).Hand = DealFromDeck(10);
    _players.at(1).Hand = DealFromDeck(10);
    // Must follow the deal, because the status text is a copy of the hand at this moment.
    UpdateEnemyHandString();
    _discard.clear();
    _discard.push_back(PopDeck());
    // Each seat may pass once on the open card; a take or a throw by either seat ends this round
    // early.
    _availablePasses = { 0, 1 };
    _currentPos = 0;
    Json reply;
    reply["_c"] = "g_1";
    reply["open"] = _discard.back();
    reply["cur_pos"] = _currentPos;
    reply["hand"] = _players.at(1).Hand;
    return reply.dump();
}

std::string TestGameServer::Pass(int32_t pos)
{
    // erase returns 0 when the seat has no pass left. That is only logged: the turn still moves on
    // and the usual reply is sent.
    if (_availablePasses.erase(pos) == 0)
        engine::Debug::LogError("Error at passing, already passed?");
    // With no passes left the open card is closed to both seats, until TakeDeck clears the flag.
    if (_availablePasses.empty())
        _discardDisabled = true;
    ChangeCurrentPos();
    Json reply;
    reply["_c"] = "g_3";
    reply["pos"] = pos;
    reply["cur_pos"] = _currentPos;
    return reply.dump();
}

std::string TestGameServer::TakeDiscard(int32_t pos, int32_t cardId)
{
    _availablePasses.clear();
    Json reply;
    reply["_c"] = "g_4";
    if (_discardDisabled) {
        reply["err"] = "Cannot take from discard";
    } else if (_discard.empty()) {
        reply["err"] = "No cards takable";
    } else if (_discard.back() == cardId) {
        // Only the top card can be taken, and it has to leave the pile before it joins the hand so
        // that a card is never in two places.
        _discard.pop_back();
        _players.at(pos).Hand.push_back(cardId);
        _lastTakenCardId = cardId;
        HandChanged(pos);
        reply["card"] = cardId;
        reply["pos"] = pos;
        reply["result"] = 0;
    }
    return reply.dump();
}

std::string TestGameServer::TakeDeck(int32_t pos)
{
    _availablePasses.clear();
    // Drawing from the deck reopens the discard pile that a full round of passes had closed.
    _discardDisabled = false;
    Json reply;
    reply["_c"] = "g_5";
    if (_deck.empty()) {
        reply["err"] = "No cards left";
        return reply.dump();
    }
    const int32_t cardId = PopDeck();
    _players.at(pos).Hand.push_back(cardId);
    _lastTakenCardId = cardId;
    // Only seat 1 learns which card it drew; for seat 0 the reply leaves the card out and its
    // status text is refreshed instead.
    if (pos == 1)
        reply["card"] = cardId;
    else
        HandChanged(pos);
    reply["cards_left"] = _deck.size();
    reply["pos"] = pos;
    reply["result"] = 0;
    return reply.dump();
}

std::string TestGameServer::Throw(int32_t pos, int32_t cardId)
{
    _availablePasses.clear();
    Json reply;
    reply["_c"] = "g_6";
    auto& hand = _players.at(pos).Hand;
    // Checked before anything moves, so a refused throw leaves the hand, the discard pile and the
    // turn as they were, though the pass round is already over.
    if (std::find(hand.begin(), hand.end(), cardId) == hand.end()) {
        reply["err"] = fmt::format("Card {} not found in hand.", cardId);
        return reply.dump();
    }
    RemoveFromHand(_players.at(pos), cardId);
    HandChanged(pos);
    _discard.push_back(cardId);
    ChangeCurrentPos();
    reply["pos"] = pos;
    reply["cur_pos"] = _currentPos;
    reply["card_id"] = cardId;
    reply["result"] = 0;
    reply["cards_left"] = _deck.size();
    // The key is present only when the throw leaves an empty deck behind it; otherwise the reply
    // has no "ended" at all.
    if (_deck.empty())
        reply["ended"] = true;
    return reply.dump();
}

std::string TestGameServer::IdleCheck()
{
    // Kept in a local because ChangeCurrentPos runs before the reply is filled: "pos" is the seat
    // that idled, "cur_pos" the one to move next.
    const int32_t pos = _currentPos;
    if (_availablePasses.contains(pos))
        return Pass(pos);
    Json reply;
    reply["_c"] = "g_7";
    TestPlayer& player = _players.at(pos);
    int32_t cardId = -1;
    // Ten cards are dealt, so eleven means the seat has already taken one and still owes a throw.
    // With any other count the top of the deck goes straight to the discard pile and the hand is
    // untouched.
    if (player.Hand.size() != 11) {
        cardId = PopDeck();
        AddToDiscard(cardId);
        reply["removed_from_deck"] = true;
    } else if (_lastTakenCardId == -1) {
        engine::Debug::LogError("Error at last taken card");
    } else {
        // The idle seat throws back the card it has just taken, which leaves it with the ten it
        // held before.
        cardId = _lastTakenCardId;
        RemoveFromHand(player, cardId);
        HandChanged(pos);
        AddToDiscard(cardId);
    }
    ChangeCurrentPos();
    reply["cards_left"] = _deck.size();
    reply["card"] = cardId;
    reply["pos"] = pos;
    reply["cur_pos"] = _currentPos;
    reply["result"] = 0;
    return reply.dump();
}

std::string TestGameServer::FinishHand(int32_t pos, const nlohmann::json& claim)
{
    const int32_t other = pos == 1 ? 0 : 1;
    // The opponent's side comes from its stored status text rather than its Hand, while the claim
    // is echoed without being checked against the cards. A missing key on either side makes at()
    // throw.
    const auto status = nlohmann::json::parse(_players.at(other).HandStatus);
    Json reply;
    reply["_c"] = "g_8";
    reply["groups"] = claim.at("groups");
    reply["thrown"] = claim.at("thrown");
    reply["deadwood"] = claim.at("deadwood");
    reply["opponent_groups"] = status.at("groups");
    reply["opponent_deadwood"] = status.at("deadwood");
    reply["pos"] = pos;
    reply["is_gin"] = claim.at("deadwood").empty();
    reply["undercut"] = false;
    reply["result"] = 0;
    return reply.dump();
}

std::string TestGameServer::SyncHand(int32_t pos, const std::string& handStatus)
{
    // Stored without parsing. FinishHand parses it later, so it has to be JSON with "groups" and
    // "deadwood".
    _players.at(pos).HandStatus = handStatus;
    Json reply;
    reply["_c"] = "g_9";
    reply["pos"] = pos;
    reply["hand_status"] = handStatus;
    reply["result"] = 0;
    return reply.dump();
}

int32_t TestGameServer::SelectRandomCardFromHand(int32_t pos)
{
    const auto seat = _players.find(pos);
    if (seat == _players.end() || seat->second.Hand.empty())
        return -1;
    const auto& hand = seat->second.Hand;
    // The distribution includes both ends, hence size minus one. The empty check above has to come
    // first, because the unsigned subtraction would wrap around at zero.
    return hand[std::uniform_int_distribution<size_t>(0, hand.size() - 1)(_random)];
}

void TestGameServer::ChangeCurrentPos()
{
    _currentPos = _currentPos == 1 ? 0 : 1;
}

std::vector<int32_t> TestGameServer::DealFromDeck(int count)
{
    std::vector<int32_t> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(PopDeck());
    return cards;
}

void TestGameServer::AddToDiscard(int32_t cardId)
{
    engine::Debug::LogWarning(fmt::format("Added to discard {}", cardId));
    _discard.push_back(cardId);
}

void TestGameServer::UpdateEnemyHandString()
{
    Json status;
    // No groups are worked out for seat 0: its whole hand counts as deadwood.
    status["groups"] = Json::array();
    status["deadwood"] = _players.at(0).Hand;
    _players.at(0).HandStatus = status.dump();
}

int32_t TestGameServer::PopDeck()
{
    if (_deck.empty())
        throw std::out_of_range("The test stock is empty");
    const int32_t cardId = _deck.back();
    _deck.pop_back();
    return cardId;
}

void TestGameServer::RemoveFromHand(TestPlayer& player, int32_t cardId)
{
    // Removes the first match only, and does nothing when the card is not there.
    const auto found = std::find(player.Hand.begin(), player.Hand.end(), cardId);
    if (found != player.Hand.end())
        player.Hand.erase(found);
}

void TestGameServer::HandChanged(int32_t pos)
{
    if (pos == 0)
        UpdateEnemyHandString();
}

}
