#pragma once

// Whole games of the client as it starts itself, against the development server's bot
// on a loopback port. The player's side is played on the real table: cards dragged from
// the piles into the fan and above the throw line, the pass, knock and gin buttons
// tapped; everything else (the deal, the landings, the end-of-hand reveal, the count to
// the next hand) is the table screen's own. For test programs that link the client and
// the server.
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "foundation/ServerRequest.h"
#include "foundation/StorageManager.h"
#include "protocol/NetworkSettings.h"
#include "support/ClientRun.h"
#include "support/UiInput.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"
#include "table/screen/TableControls.h"
#include "table/screen/TableView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace qb::test {

class TableGameRun {
public:
    explicit TableGameRun(double frameSeconds) : run(frameSeconds) {}
    ~TableGameRun() { Stop(); }

    // Starts the server and a fresh client on a device that has shown the welcome and
    // played the tutorial, so that sign-in ends in the lobby.
    void Start(const std::string& name)
    {
        preferences = std::filesystem::temp_directory_path() / ("qb-" + name + "-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        auto beforeClient = std::move(run.beforeStart);
        run.beforeStart = [this, beforeClient] {
            engine::PlayerPrefs::SetInt(StorageManager::WelcomeShownKey, 1);
            engine::PlayerPrefs::SetInt(StorageManager::TutorialCompletedKey, 1);
            _events += GameManager::OnAfterStateChanged.Subscribe([this](GameState) {
                _moveMade = false;
                _framesInState = 0;
            });
            if (beforeClient)
                beforeClient();
        };
        run.Start(server.Port(), preferences);
    }

    void Stop()
    {
        _events.Reset();
        run.Stop();
        server.Stop();
        if (!preferences.empty())
            std::filesystem::remove(preferences);
    }

    bool SignedIn() const
    {
        auto* user = UserManager::Instance();
        return user && user->IsAuthorized && run.Navigator()->IsOpen(ViewKey::Lobby);
    }

    // Signs in as a guest, closes the lobby's first-launch popups and asks the server for
    // a seeded match against its bot.
    void SignInAndStartMatch(ServerRequest start)
    {
        ASSERT_TRUE(run.RunUntil([&] { return SignedIn(); }));
        run.CloseFirstLaunchPopups();
        run.Network()->SendRequest(start);
    }

    static ServerRequest MatchRequest(uint32_t seed, int targetPoints, bool botKnocks)
    {
        ServerRequest start("dv_1");
        start.Put("seed", seed);
        start.Put("target_points", targetPoints);
        start.Put("bot_knocks", botKnocks);
        return start;
    }

    devserver::GinTable& ServerTable()
    {
        devserver::GinTable* table = nullptr;
        server.WithState([&](devserver::ServerState& state) { table = state.tables.at(UserManager::Instance()->ProfileId).get(); });
        return *table;
    }

    // ---- The player's fingers on the table

    static GameManager* Game() { return GameManager::Instance(); }
    static Hand* PlayersHand() { return Game()->Hand(); }

    // The ids of the card objects in the fan, left to right.
    static std::vector<int> FanIds()
    {
        std::vector<int> ids;
        for (Card* card : PlayersHand()->Cards())
            if (card && !card->IsShadow)
                ids.push_back(card->Id());
        return ids;
    }

    // No card of the fan moves, nothing is being dealt or dragged.
    static bool HandSettled()
    {
        for (Card* card : PlayersHand()->Cards())
            if (card && card->IsMoving)
                return false;
        return !PlayersHand()->IsDealing() && !PlayersHand()->CardBeingDragged();
    }

    // The table waits for the player's move: none is on its way and the connection is up.
    bool AwaitsMove() const
    {
        const GameState state = Game()->State();
        if ((state != GameState::MyTurn && state != GameState::MyThrow) || _moveMade)
            return false;
        return run.Network()->IsConnected() && !run.Navigator()->IsOpen(ViewKey::Reconnect);
    }

    // Whether the finger may make the awaited move now: a few frames after the table
    // changed (never in the same one), with the fan lying still. Called once a frame.
    bool MayMove() { return AwaitsMove() && ++_framesInState >= FramesBeforeMove && HandSettled(); }

    // The player's move in the state the table is in, chosen from the model's hand: a take
    // in the player's turn, a discard, a knock or a gin with eleven cards.
    void Move(const devserver::ScriptedPlayer& player)
    {
        auto* game = Game();
        std::vector<int> hand;
        for (const auto& card : game->Cards())
            hand.push_back(card.Id());
        if (game->State() == GameState::MyTurn) {
            const int top = game->Discard().empty() ? -1 : game->GetTopDiscard();
            const auto take = player.ChooseTake(hand, top, game->CanPass(), game->CanTakeFromDiscard());
            _takenFromDiscard = take == devserver::ScriptedPlayer::Take::Discard ? top : -1;
            if (!Take(take))
                return;
            // A card that could not be pressed yet (still turning face up) is tried again.
            _moveMade = take == devserver::ScriptedPlayer::Take::Pass || game->State() == GameState::Taking;
            return;
        }
        const auto discard = player.ChooseDiscard(hand, _takenFromDiscard);
        if (discard.claim && Claim(discard.claim->at("is_gin"))) {
            _moveMade = true;
            return;
        }
        Throw(discard.card);
        _moveMade = game->State() == GameState::Throwing;
    }

    // A move is on its way to the server.
    bool MoveMade() const { return _moveMade; }

    // Takes as the player chose: the open card or the stock's top dragged into the fan, or
    // the pass button tapped. False when the finger found nothing to take.
    bool Take(devserver::ScriptedPlayer::Take take)
    {
        const engine::Vector3 slot = PlayersHand()->Fan().Position(11, 5);
        switch (take) {
        case devserver::ScriptedPlayer::Take::Pass:
            return TapButton(Controls().buttonPass.Get());
        case devserver::ScriptedPlayer::Take::Discard:
            if (Card* open = Game()->DiscardArea()->TopCard())
                Drag(PositionOf(open), slot);
            return true;
        case devserver::ScriptedPlayer::Take::Stock:
            if (Card* top = Game()->Deck()->TopCard())
                Drag(PositionOf(top), slot);
            return true;
        }
        return false;
    }

    // Drags the card above the throw line, holding it by its left edge as a fanned card is.
    void Throw(int cardId)
    {
        Card* card = PlayersHand()->FindCard(cardId);
        ASSERT_NE(card, nullptr) << "card " << cardId << " is not in the fan";
        const engine::Vector3 grip = PositionOf(card) + engine::Vector3 { -0.9f, 0, 0 };
        Drag(grip, { grip.x, PlayersHand()->ThrowingY() + 2, 0 });
    }

    // Taps gin or knock; false when the table does not offer it.
    bool Claim(bool gin) { return TapButton(gin ? Controls().buttonGin.Get() : Controls().buttonKnock.Get()); }

    ClientRun run;
    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;

private:
    static constexpr int FramesBeforeMove = 6;

    TableControls& Controls() const { return *run.Navigator()->Find<TableView>(ViewKey::Table)->tableControls; }

    static bool TapButton(engine::Button* button)
    {
        if (!button || !button->Owner()->ActiveInHierarchy() || !button->IsInteractable())
            return false;
        TapAt(ScreenCenterOf(button->Owner()));
        return true;
    }

    static engine::Vector3 PositionOf(const Card* card) { return engine::Transform::Of(card->Owner())->Position(); }

    // A drag of about half a second, as a player's finger makes it.
    static void Drag(engine::Vector3 from, engine::Vector3 to) { DragAlongWorldPath({ from, to }, 30); }

    engine::SubscriptionSet _events;
    int _takenFromDiscard { -1 };
    int _framesInState { 0 };
    bool _moveMade { false };
};

}
