#include "EndingStartup.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyManager.h"
#include "table/ending/PostGame.h"
#include "table/ending/PostGameScreen.h"
#include "table/ending/PostGameTableFlow.h"
#include "table/model/GameManager.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

class LobbyMatchMakingRejoin final : public MatchMakingRejoin {
public:
    void RejoinLastMatchMaking() override
    {
        if (auto* lobby = LobbyManager::Instance())
            lobby->RejoinLastMatchMaking();
    }
};

// A won match of 120 to 85 on the panel, for a person to look at. It fills the table
// model only while no table is seated, so it never disturbs a game.
class EndGamePreview final : public View {
public:
    PostGame* panel { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void OnEnable() override
    {
        auto* game = GameManager::Instance();
        if (!game || !game->Players.empty() || !panel)
            return;
        SeatSample(*game);
        auto shown = panel->Show();
    }

private:
    static void SeatSample(GameManager& game)
    {
        const auto seat = [](int id, int pos, const char* name, int points, int wins) {
            auto player = Player::FromJson({ { "id", id }, { "pos", pos }, { "name", name }, { "chips", 48200 }, { "avatar_id", 2 } });
            player.Points = points;
            player.SetWins(wins);
            return player;
        };
        game.UpdatePlayers({ seat(0, 0, "You", 120, 3), seat(-2, 1, "Dealer Bot", 85, 2) }, true);
        game.CurrentPointGapModifier = PointGapModifier::FromJson(
            { { "id", 1 }, { "ranges", { 10, 25, 50 } }, { "multipliers", { 2, 3, 4 } } });
        game.CurrentPointGapMultiplier = 3;
        auto result = std::make_shared<EndingResponse>();
        result->MyPoints = 120;
        result->OpponentsPoints = 85;
        result->ScoreGap = 35;
        result->PotMultiplier = 3;
        result->TotalPot = 30000;
        result->StreakXp = 5;
        result->WinnerPlId = 0;
        result->Players = game.Players;
        result->ChestDropResult = ChestDropResultData { true, -1 };
        game.LastEndingResponse = result;
    }
};

}

void AddEndingToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<EndingRelay>(); });
}

void InstallEndingNeighbours() { MatchMakingRejoinSeam.Install(std::make_shared<LobbyMatchMakingRejoin>()); }

void AddEndGamePreview(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    auto* root = engine::RectTransform::CreateObject("EndGame", &pageCanvas);
    root->Stretch();
    auto* preview = root->Owner()->AddComponent<EndGamePreview>();
    preview->SetKey(ViewKey::EndGame);
    preview->panel = BuildPostGame(root->Owner());
    preview->panel->Owner()->SetActive(true);
    root->Owner()->SetActive(false);
    navigator.AddView(preview);
}

}
