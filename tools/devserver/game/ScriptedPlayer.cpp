/*
 * Chooses a seat's moves from the table's own meld solver, keeping no state between calls:
 * ChooseTake weighs the top discard by the deadwood it would leave, and ChooseDiscard picks the
 * throw and, at ten points of deadwood or fewer, attaches the claim.
 */
#include "devserver/game/ScriptedPlayer.h"

#include "devserver/game/GinTable.h"

namespace devserver {

using nlohmann::json;

ScriptedPlayer::Take ScriptedPlayer::ChooseTake(const std::vector<int>& hand, int topDiscard, bool mayPass, bool discardAllowed) const
{
    if (takesDiscard && discardAllowed && topDiscard >= 0) {
        auto withTop = hand;
        withTop.push_back(topDiscard);
        GinTable::Arrangement after;
        GinTable::BestThrow(withTop, topDiscard, after);
        // The comparison is strict: a pile card that leaves 12 points where the hand already has
        // 12 is left alone.
        if (after.sum < GinTable::Arrange(hand).sum)
            return Take::Discard;
    }
    return mayPass ? Take::Pass : Take::Stock;
}

ScriptedPlayer::Discard ScriptedPlayer::ChooseDiscard(const std::vector<int>& hand, int takenFromDiscard) const
{
    GinTable::Arrangement after;
    Discard discard { GinTable::BestThrow(hand, takenFromDiscard, after), std::nullopt };
    if (knocks && after.sum <= GinTable::KnockLimit) {
        json groups = json::array();
        for (size_t i = 0; i < after.melds.size(); ++i)
            groups.push_back({ { "id", i }, { "cards", after.melds[i].cards } });
        discard.claim = json { { "groups", groups }, { "thrown", discard.card }, { "deadwood", after.deadwood }, { "is_gin", after.deadwood.empty() } };
    }
    return discard;
}

}
