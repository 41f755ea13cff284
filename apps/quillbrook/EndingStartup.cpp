/*
 * Adds the end of a match to the client: a relay on the "Systems" object, the post-game panel and
 * reveal animation on the table page, and a preview page with sample results. AddEndingToTable
 * builds the parts and links them to the view and its header, and their sibling order decides what
 * covers what. The preview uses the same panel builder but fills the table model itself.
 */
#include "EndingStartup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SystemsTemplate.h"
#include "table/cards/Hand.h"
#include "table/cards/TableHand.h"
#include "table/cards/TableWorld.h"
#include "table/ending/EndingAnimation.h"
#include "table/ending/EndingRelay.h"
#include "table/ending/EndingScene.h"
#include "table/ending/PointGapDisplays.h"
#include "table/ending/PostGame.h"
#include "table/ending/PostGameScreen.h"
#include "table/model/GameManager.h"
#include "table/screen/TableSeat.h"
#include "table/screen/TableView.h"
#include "table/screen/TableHeader.h"
#include "table/screen/TableLeavePrompt.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

// A won match of 120 to 85 on the panel, for a person to look at. It fills the table
// model only while no table is seated, so it never disturbs a game.
class EndGamePreview final : public View {
public:
    // Set by AddEndGamePreview once the panel is built. OnEnable does nothing while it is null.
    PostGame* panel { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void OnEnable() override
    {
        auto* game = GameManager::Instance();
        if (!game || !game->Session().Players.empty() || !panel)
            return;
        SeatSample(*game);
        auto shown = panel->Show();
    }

private:
    static void SeatSample(GameManager& game)
    {
        // Points and wins are set after the JSON is read, because the JSON given here does not
        // carry them.
        const auto seat = [](int id, int pos, const char* name, int points, int wins) {
            auto player = Player::FromJson({ { "id", id }, { "pos", pos }, { "name", name }, { "chips", 48200 }, { "avatar_id", 2 } });
            player.Points = points;
            player.SetWins(wins);
            return player;
        };
        game.UpdatePlayers({ seat(0, 0, "You", 120, 3), seat(-2, 1, "Dealer Bot", 85, 2) }, true);
        // The sample's numbers are written by hand and must agree: 120 less 85 is a gap of 35,
        // which passes 25 but not 50, so the second multiplier, 3, applies. The same 3 is repeated
        // in the result and in the session.
        const auto modifier = PointGapModifier::FromJson(
            { { "id", 1 }, { "ranges", { 10, 25, 50 } }, { "multipliers", { 2, 3, 4 } } });
        auto result = std::make_shared<EndingResponse>();
        result->MyPoints = 120;
        result->OpponentsPoints = 85;
        result->ScoreGap = 35;
        result->PotMultiplier = 3;
        result->TotalPot = 30000;
        result->StreakXp = 5;
        // The winner is named by player id, not by seat; 0 is the id given to "You" above.
        result->WinnerPlId = 0;
        // Read after UpdatePlayers has seated the two, or the result would list nobody.
        result->Players = game.Session().Players;
        result->ChestDropResult = ChestDropResultData { true, -1 };
        game.StageSession([&](TableSession& session) {
            session.CurrentPointGapModifier = modifier;
            session.CurrentPointGapMultiplier = 3;
            session.LastEndingResponse = result;
        });
    }
};

}

void AddEndingToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<EndingRelay>(); });
}

// Needs a view with both seats and a table with its hand in place, as these are used without a
// check; the leave prompt and the header may be absent.
void AddEndingToTable(TableView& view, const TableWorld& world, const TableHand& table)
{
    auto* page = view.Owner();
    auto* panel = BuildPostGame(page);
    // Over the table's widgets, its waiting overlay and its header; under the leave prompt.
    if (auto* prompt = view._leavePrompt.Get())
        panel->Owner()->SetSiblingIndex(prompt->Owner()->SiblingIndex());
    view._postGame = panel;
    if (auto* header = view.tableHeader.Get()) {
        auto* help = BuildPointGapPopup(page);
        // Taking the panel's index puts the help just under the panel. With the prompt at 5, the
        // panel takes 5 and moves the prompt to 6; then the help takes 5, the panel 6 and the
        // prompt 7.
        help->Owner()->SetSiblingIndex(panel->Owner()->SiblingIndex());
        header->pointGapPopup = help;
    }

    // The seats are passed twice, as rectangles to move and as the seat components themselves.
    EndingSceneParts parts;
    parts.hand = engine::Transform::Of(table.hand->Owner());
    parts.avatarPlayer = engine::RectTransform::Of(view._avatarPlayer->Owner());
    parts.avatarOpponent = engine::RectTransform::Of(view._avatarEnemy->Owner());
    parts.seatPlayer = view._avatarPlayer.Get();
    parts.seatOpponent = view._avatarEnemy.Get();
    parts.canvas = page;
    parts.handCards = table.hand;
    auto* reveal = BuildEndingAnimation(world.root, parts);
    // The reveal's shade lies under the seats, which glide over it to their winner places.
    if (auto* controls = reveal->endingAnimationControls.Get())
        controls->Owner()->SetAsFirstSibling();
}

void AddEndGamePreview(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    auto* root = engine::RectTransform::CreateObject("EndGame", &pageCanvas);
    root->Stretch();
    auto* preview = root->Owner()->AddComponent<EndGamePreview>();
    preview->SetKey(ViewKey::EndGame);
    // The panel is built under the preview's own root, so switching the root on or off shows or
    // hides both.
    preview->panel = BuildPostGame(root->Owner());
    preview->panel->Owner()->SetActive(true);
    // The root is switched off before the navigator gets the view, so the sample is not staged
    // until the page is opened.
    root->Owner()->SetActive(false);
    navigator.AddView(preview);
}

}
