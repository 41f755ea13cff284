#pragma once

// Whole games of the client as it starts itself, against the development server's bot
// on a loopback port. The player's side is played by pointer on the table page;
// everything else (the deal, the landings, the end-of-hand reveal, the count to the next
// hand, the recovery of a dropped connection) is the client's own. For test programs that
// link the client and the server.
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "foundation/ServerRequest.h"
#include "foundation/StorageManager.h"
#include "protocol/NetworkSettings.h"
#include "support/ClientRun.h"
#include "support/PointerPlayer.h"
#include "support/ServerAnswers.h"
#include "table/model/GameManager.h"
#include "table/screen/TableView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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
        preferences = ClientRun::FreshPreferences(name);
        ASSERT_TRUE(server.Start());
        auto beforeClient = std::move(run.beforeStart);
        run.beforeStart = [this, beforeClient] {
            ClientRun::MarkReturningDevice();
            answers.CountFromStart();
            if (beforeClient)
                beforeClient();
        };
        run.Start(server.Port(), preferences);
        player.emplace(*run.Navigator()->Find<TableView>(ViewKey::Table));
    }

    void Stop()
    {
        answers.Stop();
        player.reset();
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

    // ---- The player's side, by pointer on the table page

    // The table waits for the player's move: none is on its way and the connection is up.
    bool AwaitsMove() const
    {
        const GameState state = GameManager::Instance()->State();
        if ((state != GameState::MyTurn && state != GameState::MyThrow) || !player || player->Waiting())
            return false;
        if (GameManager::Instance()->AwaitsSync())
            return false;
        return run.Network()->IsConnected() && !run.Navigator()->IsOpen(ViewKey::Reconnect);
    }

    // The player's move, when the table waits for one; called once a frame.
    void Move()
    {
        if (AwaitsMove())
            player->Move();
    }

    ClientRun run;
    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    // The player's fingers, from the client's start on.
    std::optional<PointerPlayer> player;

    // Holds the run's clock for the server's answers.
    ServerAnswers answers { run, server };
};

}
