/*
 * Builds the JSON messages that tests feed to the table, and recovers the client's requests by
 * parsing them out of the console log. StartHand sends a start message through the dispatcher,
 * then makes the calls that take the game through the deal, in that order, with the clock run in
 * between.
 */
#include "table/model/TableFixture.h"

#include <algorithm>

namespace qb::test {

void TableFixture::SignIn(int32_t profileId)
{
    UserManager::Instance()->ProfileId = profileId;
}

std::vector<TableFixture::json> TableFixture::Sent()
{
    std::vector<json> sent;
    const auto entries = Console().Entries();
    // Starts at the mark ClearSent left, and cuts off the three characters of the prefix before
    // parsing.
    for (size_t i = _sentBefore; i < entries.size(); ++i)
        if (entries[i].level == engine::LogLevel::Log && entries[i].message.starts_with("S: "))
            sent.push_back(json::parse(entries[i].message.substr(3)));
    return sent;
}

size_t TableFixture::SentCount(const std::string& code)
{
    const auto sent = Sent();
    return std::count_if(sent.begin(), sent.end(), [&](const json& request) { return request.at("_c") == code; });
}

TableFixture::json TableFixture::PlayerJson(int32_t id, int32_t pos, int32_t points, bool ready)
{
    return { { "id", id }, { "pos", pos }, { "name", id == MeId ? "Me" : "Bot" }, { "points", points }, { "is_ready", ready }, { "rb", id != MeId } };
}

TableFixture::json TableFixture::Seats(int32_t mePoints, int32_t botPoints)
{
    return json::array({ PlayerJson(MeId, 0, mePoints), PlayerJson(BotId, 1, botPoints) });
}

TableFixture::json TableFixture::StartMessage(int32_t round, int32_t currentPos, json hand)
{
    // The stock of 31 is 52 less two hands of ten and the open card; the open card 40 must not be
    // in the hand.
    return { { "_c", "g_1" }, { "open_card", 40 }, { "cur_pos", currentPos }, { "hand", std::move(hand) }, { "cur_round", round },
        { "point_gap_modifier_id", ModifierId }, { "ps", Seats() }, { "turn_seconds", 20 }, { "stack_size", 31 } };
}

void TableFixture::StartHand(int32_t round, int32_t currentPos)
{
    Receive(StartMessage(round, currentPos));
    Run(round == 1 ? 2.1 : 0);
    game->CheckGameReady();
    game->OnDeckReady();
    game->OnDealingCompleted();
    Run(0.3);
}

}
