// Whole games over TCP against the development server: the client, started as it starts
// itself, signs in as a guest, is seated against the server's bot and plays to the end of
// the match. The player's side is played on the real table by pointer; the table screen
// does the rest.
#include "engine/MainThread.h"
#include "net/NetworkManager.h"
#include "support/TableGameRun.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <thread>

namespace qb::test {
namespace {

using json = nlohmann::json;

struct Scenario {
    const char* name;
    uint32_t seed;
    int targetPoints;
    bool botKnocks;
    // The player knocks from this hand on (1: from the first).
    int playerKnocksFromHand;
    std::vector<std::string> endings;
};

std::ostream& operator<<(std::ostream& out, const Scenario& scenario) { return out << scenario.name; }

class WholeGameRig : public testing::Test {
protected:
    static constexpr double FrameSeconds = 0.05;

    explicit WholeGameRig(Scenario scenario) : scenario(std::move(scenario)) {}

    void SetUp() override
    {
        match.run.beforeStart = [this] {
            events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) { Heard(message); });
            events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
                visited.insert(state);
                states.push_back(state);
            });
            events += GameManager::OnGameFinished.Subscribe([this](const std::shared_ptr<EndingResponse>& ending) { Finished(*ending); });
            Subscribe();
        };
        match.Start("game-" + std::to_string(scenario.seed));
        network = match.run.Network();
        game = GameManager::Instance();
    }

    void TearDown() override
    {
        events.Reset();
        match.Stop();
    }

    // The campaign's own listeners, installed with the run's.
    virtual void Subscribe() {}

    bool StepUntil(const std::function<bool()>& condition, double seconds = 3600) { return match.run.RunUntil(condition, seconds); }

    // Every reply the server sends must be a success.
    void Heard(const json& message)
    {
        ++heard;
        const std::string code = message.value("_c", "");
        if (message.contains("result") && message["result"] != 0 && code != "us_0" && code != "re_0")
            refused.push_back(message);
    }

    void Finished(const EndingResponse& ending)
    {
        if (ending.EndType == GameEndType::NoCardsLeft)
            endings.push_back("no_cards");
        else if (ending.IsGin)
            endings.push_back("gin");
        else if (ending.Undercut)
            endings.push_back("undercut");
        else
            endings.push_back("knock");
    }

    std::vector<int> HandIds() const
    {
        std::vector<int> ids;
        for (const auto& card : game->Cards())
            ids.push_back(card.Id());
        return ids;
    }

    // One step of the player's side, when the table waits for the player.
    void Play()
    {
        match.player->scripted.knocks = game->Session().CurrentRound >= scenario.playerKnocksFromHand;
        match.Move();
    }

    void SignInAndSit()
    {
        match.SignInAndStartMatch(TableGameRun::MatchRequest(scenario.seed, scenario.targetPoints, scenario.botKnocks));
        ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning; }, 60));
    }

    bool PlayUntil(const std::function<bool()>& condition)
    {
        return StepUntil([&] {
            Play();
            return condition();
        });
    }

    devserver::GinTable& ServerTable() { return match.ServerTable(); }

    Scenario scenario;
    TableGameRun match { FrameSeconds };
    devserver::DevServer& server { match.server };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    NetworkManager* network { nullptr };
    GameManager* game { nullptr };
    std::set<GameState> visited;
    std::vector<GameState> states;
    std::vector<std::string> endings;
    std::vector<json> refused;
    size_t heard { 0 };
};

class WholeGameTest : public WholeGameRig, public testing::WithParamInterface<Scenario> {
protected:
    WholeGameTest() : WholeGameRig(GetParam()) {}
};

TEST_P(WholeGameTest, PlaysTheMatchToTheEnd)
{
    SignInAndSit();
    ASSERT_TRUE(PlayUntil([&] { return game->State() == GameState::PostGame; })) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
    if (!GetParam().endings.empty()) {
        EXPECT_EQ(endings, GetParam().endings);
    }
    for (GameState state : { GameState::Starting, GameState::StackingDeck, GameState::DealingCards, GameState::DealingFinished,
             GameState::WinnerScreen, GameState::PostGame })
        EXPECT_TRUE(visited.contains(state)) << ToString(state);
    auto& table = ServerTable();
    ASSERT_TRUE(game->Me() && game->Opponent());
    EXPECT_EQ(game->Me()->Points, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, table.Points(devserver::GinTable::BotSeat));
    EXPECT_EQ(game->Session().LastEndingResponse->MyPoints, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_TRUE(game->Session().LastEndingResponse->IsCompleted);
    EXPECT_EQ(game->IWonGame(), table.Points(0) > table.Points(1));
    EXPECT_EQ(game->Session().CurrentRound, table.Round()) << "the match ended in the hand it was played";
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, WholeGameTest, testing::Values(
    Scenario { "Knock", 4, 1, true, 1, { "knock" } },
    Scenario { "Gin", 20, 1, true, 1, { "gin" } },
    Scenario { "Undercut", 1, 1, true, 1, { "undercut" } },
    Scenario { "StockRunsOut", 2, 1, false, 2, { "no_cards", "undercut" } },
    Scenario { "MatchToOneHundred", 5, 100, true, 1, {} }));

class ReconnectTest : public WholeGameTest {};

// The connection drops in the middle of a hand; the client reconnects, asks for the
// table and plays on from what the server says.
TEST_P(ReconnectTest, DroppedConnectionMidHandResyncsAndPlaysOn)
{
    SignInAndSit();
    ASSERT_TRUE(StepUntil([&] {
        if (game->State() == GameState::MyTurn && !match.player->Waiting() && game->CardsInDeck() < 25)
            return true;
        Play();
        return false;
    }));
    const size_t syncsBefore = server.CountReceived("g_12");
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return !network->IsConnected(); }));
    // The reconnect screen connects again; the device check then leads the account layer
    // to resume the session ("sy_4"), whose reply asks for the table.
    states.clear();
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("g_12") > syncsBefore && !states.empty(); }, 30));
    EXPECT_EQ(states.back(), GameState::MyTurn) << "the sync lands in the player's turn";
    auto& table = ServerTable();
    std::vector<int> serverHand = table.Hand(0);
    std::vector<int> clientHand = HandIds();
    EXPECT_EQ(clientHand, serverHand);
    EXPECT_EQ(game->Discard(), table.DiscardPile());
    EXPECT_EQ(game->CardsInDeck(), static_cast<int>(table.Stock().size()));
    EXPECT_EQ(game->NextInStack(), table.Stock().back());
    ASSERT_TRUE(PlayUntil([&] { return game->State() == GameState::PostGame; }));
    EXPECT_EQ(game->Me()->Points, table.Points(0));
    EXPECT_EQ(game->Opponent()->Points, table.Points(1));
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, ReconnectTest, testing::Values(Scenario { "Reconnect", 6, 1, true, 1, {} }));

}
}

namespace qb::test {
namespace {

enum class Fault { DroppedConnection, DelayedReply, LostRequest, LostReply, RepeatedTake, RepeatedThrow, TurnRunsOut };

const char* FaultName(Fault fault)
{
    static constexpr const char* Names[] { "DroppedConnection", "DelayedReply", "LostRequest", "LostReply", "RepeatedTake",
        "RepeatedThrow", "TurnRunsOut" };
    return Names[static_cast<int>(fault)];
}

struct Campaign {
    Fault fault;
    uint32_t seed;
};

std::string CampaignName(const testing::TestParamInfo<Campaign>& info)
{
    return std::string(FaultName(info.param.fault)) + "_" + std::to_string(info.param.seed);
}

std::vector<Campaign> Campaigns()
{
    std::vector<Campaign> campaigns;
    for (int fault = 0; fault <= static_cast<int>(Fault::TurnRunsOut); ++fault)
        for (uint32_t seed : { 3u, 7u, 11u, 13u, 17u, 23u, 29u })
            campaigns.push_back({ static_cast<Fault>(fault), seed });
    return campaigns;
}

// A seeded campaign of faults in the middle of whole games: before some of the player's
// own moves the server (or the connection) misbehaves once. The test never sleeps: it
// lets game time pass one frame at a time and, between frames, waits for the network
// without letting any time pass, so each case plays the same way on every run.
class MidGameFaultRig : public WholeGameRig {
protected:
    static constexpr int TargetPoints = 60;
    static constexpr int FaultsPerGame = 6;
    static constexpr int FrameBudget = 60000;
    static constexpr double BotDelay = 5.0;

    explicit MidGameFaultRig(Campaign campaign)
        : WholeGameRig({ "Faults", campaign.seed, TargetPoints, true, 1, {} })
        , campaign(campaign)
    {
    }

    void SetUp() override
    {
        faultRandom.seed(campaign.seed);
        WholeGameRig::SetUp();
    }

    void Subscribe() override
    {
        events += GameManager::OnPlayerActed.Subscribe([this](GameAction action, bool isEnemy, std::optional<int32_t> card) {
            Acted(action, isEnemy, card);
        });
        events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
            if (state == GameState::Starting)
                actedThisHand.clear();
        });
        // What the server sent is counted per connection.
        events += NetworkManager::OnConnectionRestored.Subscribe([this] { heard = 0; });
    }

    // Everything the client wrote has been handled and everything the server wrote has
    // been heard, with no game time passing.
    void Quiet()
    {
        for (int round = 0; round < 100; ++round) {
            ASSERT_TRUE(SentEverything());
            server.Settle();
            const size_t sent = server.SentToNewest();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (heard < sent && engine::MainThread::WaitForWork(deadline))
                engine::MainThread::Drain();
            ASSERT_GE(heard, sent) << "the client did not hear the server";
            engine::MainThread::Drain();
            ASSERT_TRUE(SentEverything());
            server.Settle();
            if (server.SentToNewest() <= heard && engine::MainThread::Pending() == 0)
                return;
        }
        FAIL() << "the network never went quiet";
    }

    // The client's I/O thread has handed every queued request to the socket.
    bool SentEverything() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (network->UnsentBytes() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return network->UnsentBytes() == 0;
    }

    // Waits, with no game time passing, until the connection reports the condition.
    void WaitForConnection(bool connected)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        engine::MainThread::Drain();
        while (network->IsConnected() != connected && engine::MainThread::WaitForWork(deadline))
            engine::MainThread::Drain();
        ASSERT_EQ(network->IsConnected(), connected);
    }

    void Acted(GameAction action, bool isEnemy, std::optional<int32_t> card)
    {
        // A throw the server made for the player whose time ran out is the player's throw.
        const bool thrown = action == GameAction::Throw || action == GameAction::ThrowIdle;
        if (!isEnemy && (thrown || action == GameAction::Pass))
            stalling = false;
        if (!thrown && action != GameAction::TakeDiscard)
            return;
        const auto move = std::make_tuple(thrown ? GameAction::Throw : action, isEnemy, card.value_or(-1));
        EXPECT_FALSE(std::count(actedThisHand.begin(), actedThisHand.end(), move))
            << ToString(action) << " of card " << card.value_or(-1) << " applied twice";
        // A seat may throw a card again once it has taken it back from the pile (and take
        // it again once it has thrown it): only the same move with none of the other
        // between is applied twice.
        const auto undone = std::make_tuple(thrown ? GameAction::TakeDiscard : GameAction::Throw, isEnemy, card.value_or(-1));
        std::erase(actedThisHand, undone);
        actedThisHand.push_back(move);
    }

    void ExpectNoCardTwice()
    {
        auto hand = HandIds();
        std::sort(hand.begin(), hand.end());
        EXPECT_EQ(std::adjacent_find(hand.begin(), hand.end()), hand.end()) << "a card is twice in the hand";
        auto pile = game->Discard();
        std::sort(pile.begin(), pile.end());
        EXPECT_EQ(std::adjacent_find(pile.begin(), pile.end()), pile.end()) << "a card is twice on the discard pile";
        for (int card : hand)
            EXPECT_FALSE(std::binary_search(pile.begin(), pile.end(), card)) << "card " << card << " is in the hand and on the pile";
    }

    // In the player's turn, with nothing on its way, the client's table is the server's.
    void ExpectTableAsTheServerHasIt()
    {
        auto& table = ServerTable();
        if (!table.HandActive() || ActivePending())
            return;
        auto clientHand = HandIds();
        auto serverHand = table.Hand(devserver::GinTable::HumanSeat);
        std::sort(clientHand.begin(), clientHand.end());
        std::sort(serverHand.begin(), serverHand.end());
        EXPECT_EQ(clientHand, serverHand) << "hand, in " << ToString(game->State());
        EXPECT_EQ(game->CardsInHand(), static_cast<int>(serverHand.size()));
        EXPECT_EQ(game->Discard(), table.DiscardPile()) << "discard pile";
        EXPECT_EQ(game->CardsInDeck(), static_cast<int>(table.Stock().size())) << "stock";
        EXPECT_EQ(game->CurrentPos(), table.CurrentPos()) << "turn";
        ++comparisons;
    }

    bool ActivePending() const { return ActionDispatcher::Instance() && ActionDispatcher::Instance()->PendingCount() > 0; }

    std::string CodeOfNextMove() const
    {
        if (game->State() == GameState::MyThrow)
            return "g_6";
        const int top = game->Discard().empty() ? -1 : game->GetTopDiscard();
        devserver::ScriptedPlayer player;
        switch (player.ChooseTake(HandIds(), top, game->CanPass(), game->CanTakeFromDiscard())) {
        case devserver::ScriptedPlayer::Take::Pass:
            return "g_3";
        case devserver::ScriptedPlayer::Take::Discard:
            return "g_4";
        case devserver::ScriptedPlayer::Take::Stock:
            break;
        }
        return "g_5";
    }

    bool FaultFits(const std::string& code) const
    {
        switch (campaign.fault) {
        case Fault::RepeatedTake:
            return code == "g_4" || code == "g_5";
        case Fault::RepeatedThrow:
            return code == "g_6";
        default:
            return true;
        }
    }

    // The connection drops; the reconnect screen connects again and resumes the session.
    void DropConnection()
    {
        server.DropConnections();
        WaitForConnection(false);
    }

    // Before one of the player's own moves, maybe plans one fault for it.
    void MaybeFault()
    {
        if (faultsLeft == 0 || stalling || !match.AwaitsMove())
            return;
        if (std::uniform_int_distribution<int>(0, 2)(faultRandom) != 0)
            return;
        const std::string code = CodeOfNextMove();
        if (!FaultFits(code))
            return;
        --faultsLeft;
        ++faultsMade;
        switch (campaign.fault) {
        case Fault::DroppedConnection:
            DropConnection();
            return;
        case Fault::DelayedReply:
            server.HoldNextReply(code);
            holdFrames = std::uniform_int_distribution<int>(2, 80)(faultRandom);
            return;
        case Fault::LostRequest:
            server.LoseNextRequest(code);
            return;
        case Fault::LostReply:
            server.LoseNextReply(code);
            return;
        case Fault::RepeatedTake:
        case Fault::RepeatedThrow:
            server.RepeatNextReply(code);
            return;
        case Fault::TurnRunsOut:
            stalling = true;
            return;
        }
    }

    // Signs in (the run holds the clock while the client awaits the server) and sits down.
    void SignInQuietly()
    {
        auto start = TableGameRun::MatchRequest(scenario.seed, scenario.targetPoints, scenario.botKnocks);
        // The bot thinks as a player would: its moves come after the deal and the landings.
        start.Put("bot_delay", botDelay);
        match.SignInAndStartMatch(start);
        Quiet();
        ASSERT_TRUE(game->Session().IsGameRunning || !ServerTable().Hand(0).empty());
    }

    void Frame()
    {
        Quiet();
        if (!stalling && match.AwaitsMove())
            ExpectTableAsTheServerHasIt();
        MaybeFault();
        Quiet();
        if (!stalling)
            Play();
        Quiet();
        if (holdFrames > 0 && --holdFrames == 0)
            server.ReleaseHeld();
        match.run.RunFor(FrameSeconds);
        ExpectNoCardTwice();
    }

    // Plays frames until the condition holds, within the campaign's frame budget.
    bool FrameUntil(const std::function<bool()>& condition)
    {
        for (int frames = 0; frames < FrameBudget && !HasFailure(); ++frames) {
            if (condition())
                return true;
            Frame();
        }
        return false;
    }

    void PlayToTheEnd()
    {
        ASSERT_TRUE(FrameUntil([&] { return game->State() == GameState::PostGame; }))
            << "stuck in " << ToString(game->State()) << " after " << faultsMade << " faults";
        auto& table = ServerTable();
        EXPECT_TRUE(table.MatchOver());
        ASSERT_TRUE(game->Me() && game->Opponent());
        EXPECT_EQ(game->Me()->Points, table.Points(devserver::GinTable::HumanSeat));
        EXPECT_EQ(game->Opponent()->Points, table.Points(devserver::GinTable::BotSeat));
    }

    Campaign campaign;
    std::mt19937 faultRandom;
    std::vector<std::tuple<GameAction, bool, int>> actedThisHand;
    int faultsLeft { FaultsPerGame };
    int faultsMade { 0 };
    int holdFrames { 0 };
    int comparisons { 0 };
    double botDelay { BotDelay };
    bool stalling { false };
};

class MidGameFaultTest : public MidGameFaultRig, public testing::WithParamInterface<Campaign> {
protected:
    MidGameFaultTest() : MidGameFaultRig(GetParam()) {}
};

// Every case: the hand never holds a card twice, no move is applied twice, a turn that
// runs out ends as the server played it, the table equals the server's whenever it is
// the player's move, and the match plays on to its end with the server's scores.
TEST_P(MidGameFaultTest, TheGamePlaysOnToItsEndAsTheServerHasIt)
{
    SignInQuietly();
    PlayToTheEnd();
    RecordProperty("faults", faultsMade);
    EXPECT_GT(faultsMade, 0);
    EXPECT_GT(comparisons, 0);
}

INSTANTIATE_TEST_SUITE_P(SeededFaults, MidGameFaultTest, testing::ValuesIn(Campaigns()), CampaignName);

// The player's take from the stock is answered late; meanwhile the turn runs out, the
// server plays it, and the table, behind, asks for a sync. While the sync's answer is
// late too, the table takes none of the player's moves, even once the opponent has played
// and the turn is the player's again. Later the take is answered after a sync that already
// holds its card: the card does not come into the hand a second time.
class LateAnswersTest : public MidGameFaultRig {
protected:
    // The opponent plays well within the time the table waits for a sync.
    LateAnswersTest() : MidGameFaultRig({ Fault::DelayedReply, 11 })
    {
        faultsLeft = 0;
        botDelay = 1;
    }

    void Subscribe() override
    {
        MidGameFaultRig::Subscribe();
        events += GameManager::OnCardTakeCompleted.Subscribe([this](const CardData&) { ExpectNoCardTwice(); });
    }

    bool TakesFromTheStockNext() { return match.AwaitsMove() && match.player->ReadyToMove() && CodeOfNextMove() == "g_5"; }

    // Holds the answer to the player's next take from the stock and lets that turn run out.
    void TakeAndSitStill()
    {
        ASSERT_TRUE(FrameUntil([&] { return TakesFromTheStockNext(); }));
        server.HoldNextReply("g_5");
        const size_t takes = server.CountReceived("g_5");
        Play();
        Quiet();
        ASSERT_EQ(server.CountReceived("g_5"), takes + 1);
        stalling = true;
    }
};

TEST_F(LateAnswersTest, MovesWaitForTheSyncAndALateTakeIsNotAppliedTwice)
{
    SignInQuietly();
    TakeAndSitStill();
    server.HoldNextReply("g_12");
    ASSERT_TRUE(FrameUntil([&] { return server.CountReceived("g_12") == 1; }));
    stalling = false;
    ASSERT_TRUE(FrameUntil([&] { return game->State() == GameState::MyTurn; })) << "the opponent's turn never ended";
    const size_t takes = server.CountReceived("g_5");
    for (int frame = 0; frame < 10; ++frame) {
        match.player->Move();
        Frame();
    }
    EXPECT_TRUE(game->AwaitsSync());
    EXPECT_EQ(server.CountReceived("g_5"), takes) << "a take was made on a table behind the server";
    server.ReleaseHeld();
    ASSERT_TRUE(FrameUntil([&] { return !game->AwaitsSync() && match.AwaitsMove(); }));
    ExpectTableAsTheServerHasIt();

    TakeAndSitStill();
    ASSERT_TRUE(FrameUntil([&] { return server.CountReceived("g_12") == 2 && !game->AwaitsSync(); }));
    stalling = false;
    ASSERT_TRUE(FrameUntil([&] { return TakesFromTheStockNext(); }));
    Play();
    Quiet();
    server.ReleaseHeld();
    Quiet();
    ASSERT_TRUE(FrameUntil([&] { return !game->AwaitsSync() && match.AwaitsMove(); }));
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "which the hand holds already")) << "the late take came before the sync";
    PlayToTheEnd();
}

}
}
