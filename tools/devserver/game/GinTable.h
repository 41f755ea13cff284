#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace devserver {

// How a development table plays; tests pick the seed and the bot's manners.
struct GinOptions {
    uint32_t seed { 1 };
    int targetPoints { 100 };
    int64_t cost { 500 };
    int turnSeconds { 30 };
    bool botKnocks { true };
    bool botTakesDiscard { true };
    // "__d" of the bot's moves, seconds; 0 applies them at once.
    double botDelay { 0 };
    // false: the player sits alone, not ready, until the client asks for the bot ("tb_20").
    bool botSeated { true };
    // Turns in a row the server plays for the player before it removes them for idling,
    // ending the match ("g_13"); 0 never removes.
    int idleTurnsToRemove { 0 };
    // The bot leaves the table instead of dealing hand n + 1 ("g_13", "tb_10"); 0 stays.
    int botLeavesAfterHands { 0 };
    // The game template the table was made for; 0 for a table of no template.
    int templateId { 0 };
};

// The stake multipliers this server plays with, as the authorize reply lists them.
nlohmann::json PointGapModifiers();

struct SeatInfo {
    int playerId { 0 };
    std::string name;
    bool bot { false };
    // The account's balance, which the seats show.
    int64_t chips { 0 };
};

// One two-seat Gin Rummy table of the development server: the signed-in client at
// seat 0 against a bot at seat 1. It deals from a seeded shuffle, checks every move,
// plays the bot through the client's own meld solver and scores knock, gin and
// undercut. Each operation returns the messages to send to the client, in order.
class GinTable final {
public:
    static constexpr int HumanSeat = 0;
    static constexpr int BotSeat = 1;
    // The chest kind a won match drops.
    static constexpr int DroppedChestId = 1;
    static constexpr int KnockLimit = 10;
    static constexpr int GinBonus = 25;
    static constexpr int UndercutBonus = 25;
    static constexpr int ModifierId = 1;
    // The refusal code of every game request.
    static constexpr int Refused = 1;

    using Messages = std::vector<nlohmann::json>;

    GinTable(int tableId, SeatInfo human, GinOptions options);

    nlohmann::json JoinReply(int seat = HumanSeat) const;
    Messages StartHand();
    // "tb_1" from that seat; two guests are dealt the next hand once both have asked.
    Messages NextHand(int seat = HumanSeat);
    // "tb_20": the bot takes the empty seat ("tb_12").
    Messages SeatBot();
    // "lo_15": the player is ready; the bot follows and, with both ready, a match starts
    // (a new one after a finished match).
    Messages Ready(double botReadyDelay, int seat = HumanSeat);
    // "g_7" for the player's seat: the first of a turn grants extra time ("g_11").
    Messages PlayerIdle(int seat);
    bool BotSeated() const { return _botSeated; }
    // A second guest, invited by the first, takes the empty seat; false when it is taken
    // or a match runs. Two guests play each other once both are ready.
    bool SeatGuest(SeatInfo guest);
    bool GuestSeated() const { return _guestSeated; }
    // The seat of that player, -1 when they do not sit here.
    int SeatOf(int playerId) const;
    // The seated player's balance changed on their account.
    void UpdateChips(int playerId, int64_t chips);
    // A player of two guests gets up: a running match ends by that leave ("g_13" for the
    // one who stays); none when no match runs.
    std::optional<nlohmann::json> LeaveMatch(int leaver);
    // The guest gets up ("tb_10" for the one who stays); the seat is the bot's again.
    nlohmann::json GuestLeaves();
    // A message as the player in that seat hears it: every message is made with both
    // hands at a table of two guests, and each seat is told only its own.
    nlohmann::json ViewFor(nlohmann::json message, int seat) const;
    // "tb_12": the player now in that seat, for the one already sitting.
    nlohmann::json SatDown(int seat) const;
    // Matches the player has won in a row at this table.
    int HumanStreak() const { return _humanStreak; }

    Messages Pass(int seat);
    Messages TakeDiscard(int seat, int cardId);
    Messages TakeStock(int seat);
    Messages Throw(int seat, int cardId);
    Messages Idle();
    // The bot gets up: a running match ends by its leave ("g_13") and its seat empties ("tb_10").
    Messages BotLeaves();
    Messages Finish(int seat, const nlohmann::json& claim);
    nlohmann::json Sync(int seat) const;

    int Id() const { return _tableId; }
    int64_t Cost() const { return _options.cost; }
    int TemplateId() const { return _options.templateId; }
    int Points(int seat) const { return _seats[seat].points; }
    const SeatInfo& Seated(int seat) const { return _seats[seat].info; }
    int Round() const { return _round; }
    bool HandActive() const { return _handActive; }
    bool MatchOver() const { return _matchOver; }
    int CurrentPos() const { return _currentPos; }
    const std::vector<int>& Hand(int seat) const { return _seats[seat].hand; }
    const std::vector<int>& Stock() const { return _stock; }
    const std::vector<int>& DiscardPile() const { return _discard; }
    // How the last hand ended: "knock", "gin", "undercut" or "no_cards".
    const std::string& LastEnding() const { return _lastEnding; }

    // The server's own rules: melds without jokers, and the arrangement that leaves the
    // least deadwood.
    struct Meld {
        std::vector<int> cards;
        bool run { false };
    };
    struct Arrangement {
        std::vector<Meld> melds;
        std::vector<int> deadwood;
        int sum { 0 };
    };
    static Arrangement Arrange(const std::vector<int>& cards);
    static int Value(int cardId);
    static bool IsMeld(std::vector<int> cards, bool& run);
    // The card whose discard leaves the least deadwood (never the forbidden one).
    static int BestThrow(const std::vector<int>& hand, int forbidden, Arrangement& after);

private:
    struct Seat {
        SeatInfo info;
        std::vector<int> hand;
        int points { 0 };
        int handsWon { 0 };
        bool ready { true };
    };

    static constexpr int ExtraTimeMilliseconds = 10000;

    nlohmann::json Refuse(const std::string& code, const std::string& reason) const;
    SeatInfo Dealer() const;
    // The message with the host's hand, and at a table of two guests the guest's too.
    nlohmann::json WithHands(nlohmann::json message) const;
    static constexpr const char* GuestHandKey = "__guest_hand";
    nlohmann::json PlayersJson() const;
    nlohmann::json PlayerJson(int seat) const;
    nlohmann::json TableJson() const;
    int ScrambledNext() const;
    int Other(int seat) const { return 1 - seat; }
    bool CanAct(int seat) const { return _handActive && seat == _currentPos; }
    bool InPassable(int seat) const;

    void RunBot(Messages& out);
    void BotTakeAndThrow(Messages& out);
    nlohmann::json ApplyThrow(int seat, int cardId);
    nlohmann::json EndHand(int finisher, const Arrangement& finisherHand, int thrown, bool gin);
    // The keys of a match's end: wins, winner, pot, point gap and multiplier, the seats.
    void AddMatchSummary(nlohmann::json& message, int winner) const;
    // "g_13": the match ends because a seat left (or was removed for idling).
    nlohmann::json EndMatchByLeave(int leaver, bool idle);
    std::optional<Arrangement> CheckClaim(int seat, const nlohmann::json& claim, int& thrown, std::string& reason) const;

    int _tableId;
    GinOptions _options;
    std::mt19937 _random;
    std::array<Seat, 2> _seats;
    std::vector<int> _stock;
    std::vector<int> _discard;
    std::vector<int> _passable;
    bool _discardLocked { false };
    int _takenFromDiscard { -1 };
    int _currentPos { 0 };
    int _round { 0 };
    bool _handActive { false };
    bool _matchOver { false };
    bool _botSeated { true };
    bool _guestSeated { false };
    std::array<bool, 2> _nextHandAsked {};
    bool _extraTimeGiven { false };
    // Turns in a row the server has played for the player.
    int _humanIdleTurns { 0 };
    int _humanStreak { 0 };
    std::string _lastEnding;
};

}
