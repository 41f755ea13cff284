#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qb {

// Requests of table play.
class TableServices final {
public:
    static void SyncTable();
    static void Pass();
    static void TakeDiscard(int cardId);
    static void TakeStack();
    static void Throw(int cardId);
    static void Idle();
    // The knock or gin claim: any record whose ToJson gives the "data" object.
    template <typename Claim>
    static void Finish(const Claim& claim) { Finish(nlohmann::ordered_json(claim.ToJson())); }
    static void Finish(const nlohmann::ordered_json& data);
    static void ResumeGame();
    static void Leave();
    static void SendChat(const std::string& text);
    static void SendEmoji(int emojiId);
    static void SendGift(int playerId, std::optional<int> giftId);
    static void InvitePlayer(int playerId);
    static void InviteBot();
};

}
