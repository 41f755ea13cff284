#pragma once

// The client's progression and social side over TCP against the development server: the
// client starts as it starts itself, and a guest signs in and lands in the lobby.
#include "account/SignInFixture.h"
#include "account/UserManager.h"
#include "foundation/ServerRequest.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeScreens.h"
#include "progression/InboxManager.h"
#include "progression/InboxView.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueScreens.h"
#include "progression/LevelManager.h"
#include "progression/LevelScreens.h"
#include "support/ScriptedMatch.h"
#include "support/UiInput.h"
#include "table/model/GameManager.h"

namespace qb::test {

class ProgressionIntegrationTest : public SignInIntegrationTest {
protected:
    void SetUp() override
    {
        SignInIntegrationTest::SetUp();
        lobbyView = navigator->Find<LobbyView>(ViewKey::Lobby);
    }

    // The player opens the game a second time on the same device.
    void Relaunch()
    {
        StopClient();
        StartClient(server.Port());
        lobbyView = navigator->Find<LobbyView>(ViewKey::Lobby);
    }

    // Signed in, a second in the lobby: the first visit's popups have begun to open.
    void SignIn()
    {
        ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
        run.RunFor(1);
    }

    // Signed in, with the first visit's popups closed by their buttons.
    void SignInToTheLobby()
    {
        SignIn();
        run.CloseFirstLaunchPopups();
    }

    // The table list is closed if one is open, and stays closed for a second.
    void CloseTheTableList()
    {
        auto* popup = lobbyView->lobbyTableScrollerPopup.Get();
        for (int attempt = 0; attempt < 5; ++attempt) {
            run.RunFor(1);
            if (!popup->Owner()->ActiveInHierarchy())
                return;
            TapAt(ScreenCenterOf(popup->buttonClose->Owner()));
            ASSERT_TRUE(StepUntil([&] { return !popup->Owner()->ActiveInHierarchy(); }));
        }
    }

    // Plays one match against the server's bot on the client's connection.
    void PlayAMatch(uint32_t seed)
    {
        ASSERT_TRUE(PlayScriptedMatch(server, UserManager::Instance()->ProfileId, seed,
            [&](const ServerRequest& move) { SendAndSettle(move); }))
            << "the match did not end";
    }

    LobbyView* lobbyView { nullptr };
};

}
