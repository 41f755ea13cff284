// Moves that reach the table while its cards are still being dealt, over TCP against the
// development server and through the client's own start-up: the player's moves sent
// straight on the connection (with the bot's answers), a resync, a turn the server plays
// for the player, and a dropped connection. Once the deal has ended and the table is
// quiet, the hand, the stock and the pile on the screen hold what the model holds, which
// is what the server holds, and the match plays on to its end.
#include "account/SignInFixture.h"
#include "devserver/game/GinTable.h"
#include "engine/GameObject.h"
#include "engine/WorldScene.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "net/TableServices.h"
#include "support/ScriptedMatch.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/Hand.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace qb::test {
namespace {

using devserver::GinTable;

class DealInterruptionTest;

struct Interruption {
    const char* name;
    // Runs once, while the player's cards are being dealt.
    std::function<void(DealInterruptionTest&)> during;
};

void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }

class DealInterruptionTest : public SignInIntegrationTest, public testing::WithParamInterface<Interruption> {
public:
    // The player's first turn, as a scripted player would send it.
    void SendThePlayersFirstTurn()
    {
        int sent = 0;
        PlayScriptedMoves(server, ProfileId(), [&](const ServerRequest& move) {
            ++sent;
            SendAndSettle(move);
        }, [&] { return sent >= 2; });
    }

    void AskForTheTable()
    {
        TableServices::SyncTable();
        ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("g_12") == 1; }));
    }

    // The turn timer's request twice: extra time first, then the server plays the turn.
    void LetTheTurnRunOut()
    {
        ServerRequest idle("g_7");
        SendAndSettle(idle);
        SendAndSettle(idle);
    }

    void DropTheConnection()
    {
        server.DropConnections();
        ASSERT_TRUE(StepUntil([&] { return server.CountReceived("g_12") >= 1; }, 60)) << "the client never asked for the table";
    }

protected:
    // The table is drawn with its art, for the picture of it: registered once the client
    // has started, before the table is built.
    void SetUp() override
    {
        SignInIntegrationTest::SetUp();
        engine::Art::RegisterAll();
    }

    static int ProfileId() { return UserManager::Instance()->ProfileId; }
    static GameManager* Game() { return GameManager::Instance(); }

    void SignInAndStartAMatch()
    {
        ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
        run.CloseFirstLaunchPopups();
        ServerRequest start("dv_1");
        start.Put("seed", 4);
        start.Put("target_points", 1);
        SendAndSettle(start);
    }

    // Dealt, nothing from the server waiting, a turn under way.
    static bool Quiet()
    {
        auto* game = Game();
        auto* dispatcher = ActionDispatcher::Instance();
        const GameState state = game->State();
        return game->Hand() && !game->Hand()->IsDealing() && dispatcher && dispatcher->PendingCount() == 0
            && (state == GameState::MyTurn || state == GameState::EnemyTurn || state == GameState::MyThrow);
    }

    // What the screen, the model and the server disagree on; empty when nothing.
    std::vector<std::string> Differences()
    {
        auto* game = Game();
        std::vector<std::string> found;
        auto compare = [&](const char* what, std::vector<int> shown, std::vector<int> model, std::vector<int> served, bool ordered) {
            if (!ordered) {
                std::ranges::sort(shown);
                std::ranges::sort(model);
                std::ranges::sort(served);
            }
            if (shown != model || model != served)
                found.push_back(fmt::format("{}: shown {}, model {}, server {}", what, shown, model, served));
        };
        std::vector<int> shownHand;
        for (auto* card : game->Hand()->Cards())
            if (card && !card->IsShadow)
                shownHand.push_back(card->Id());
        std::vector<int> modelHand;
        for (const auto& card : game->Cards())
            modelHand.push_back(card.Id());
        size_t objects = 0;
        for (auto* card : game->Hand()->Owner()->GetComponentsInChildren<Card>(false))
            objects += card->Owner()->ActiveInHierarchy() ? 1 : 0;
        if (objects != shownHand.size())
            found.push_back(fmt::format("{} card objects under the hand, {} in its list", objects, shownHand.size()));
        server.WithState([&](devserver::ServerState& state) {
            const auto& table = *state.tables.at(ProfileId());
            compare("hand", shownHand, modelHand, table.Hand(GinTable::HumanSeat), false);
            compare("pile", game->DiscardArea()->StackIds(), game->Discard(), table.DiscardPile(), true);
            compare("stock", { int(game->Deck()->Count()) }, { game->CardsInDeck() }, { int(table.Stock().size()) }, true);
        });
        return found;
    }

    // The errors a table that lost track of its cards logs.
    std::vector<std::string> TableErrors() const
    {
        static constexpr std::string_view Signs[] { "Reposition exception", "Couldn't remove", "repeated", "Cannot place",
            "Exception at DealNewCard", "No slot rotation", "Invalid index", "at state: Starting", "at state: StackingDeck",
            "at state: DealingCards", "at state: DealingFinished", "at state: EnemyThrowing" };
        std::vector<std::string> errors;
        for (const auto& entry : console.Entries())
            if (entry.level == engine::LogLevel::Error)
                for (auto sign : Signs)
                    if (entry.message.find(sign) != std::string::npos)
                        errors.push_back(entry.message);
        return errors;
    }

    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        if (!renderer.Ready())
            return;
        renderer.Draw(engine::WorldScene::BuildFrame());
        const auto folder = std::filesystem::temp_directory_path() / "quillbrook-table";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(renderer.SavePng(folder / (name + ".png")));
    }
};

TEST_P(DealInterruptionTest, TheTableShowsWhatTheServerHoldsOnceTheDealEndsAndPlaysOn)
{
    SignInAndStartAMatch();
    ASSERT_TRUE(StepUntil([] { return Game()->State() == GameState::DealingCards; }, 10)) << ToString(Game()->State());
    GetParam().during(*this);
    ASSERT_TRUE(StepUntil(Quiet, 30)) << "stuck in " << ToString(Game()->State());
    run.RunFor(1.5); // the last flights land
    ASSERT_TRUE(Quiet()) << ToString(Game()->State());
    EXPECT_EQ(Differences(), std::vector<std::string> {});
    EXPECT_EQ(TableErrors(), std::vector<std::string> {});
    Shoot(std::string("deal-") + GetParam().name);

    ASSERT_TRUE(PlayScriptedMoves(server, ProfileId(), [&](const ServerRequest& move) { SendAndSettle(move); }));
    ASSERT_TRUE(StepUntil([] {
        const auto& ending = Game()->Session().LastEndingResponse;
        return ending && ending->IsCompleted;
    }, 30)) << "the match did not end on the table, state " << ToString(Game()->State());
    server.WithState([&](devserver::ServerState& state) {
        const auto& table = *state.tables.at(ProfileId());
        EXPECT_EQ(Game()->Me()->Points, table.Points(GinTable::HumanSeat));
        EXPECT_EQ(Game()->Opponent()->Points, table.Points(GinTable::BotSeat));
    });
}

INSTANTIATE_TEST_SUITE_P(DuringTheDeal, DealInterruptionTest,
    testing::Values(Interruption { "PlayersMovesOnTheConnection", &DealInterruptionTest::SendThePlayersFirstTurn },
        Interruption { "Resync", &DealInterruptionTest::AskForTheTable },
        Interruption { "TurnRunsOut", &DealInterruptionTest::LetTheTurnRunOut },
        Interruption { "DroppedConnection", &DealInterruptionTest::DropTheConnection }),
    [](const testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

}
}
