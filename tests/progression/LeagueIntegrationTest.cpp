#include "ProgressionIntegrationFixture.h"

#include "devserver/handlers/League.h"
#include "devserver/handlers/Progression.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace qb::test {
namespace {

// The week in the league over TCP: the welcome is dismissed, a game scores, the week ends
// on the server with the player on top, the client hears the promotion at once, and the
// next time the game opens last week's result shows it and is read.
TEST_F(ProgressionIntegrationTest, ALeagueWeekEndsAndTheNextVisitShowsThePromotion)
{
    SignIn();
    const int me = UserManager::Instance()->ProfileId;
    auto* leagues = LeagueManager::Instance();
    ASSERT_TRUE(leagues->Division);
    EXPECT_EQ(leagues->Division->Tier, 1);
    EXPECT_EQ(leagues->LeagueDivisions.size(), 6u);
    // The first visit's popups: the daily bonus, then the league's welcome.
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::DailyBonus); }));
    run.ClosePopup(ViewKey::DailyBonus);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::WelcomeToLeagues); }));
    auto* welcome = navigator->Find<WelcomeToLeaguesView>(ViewKey::WelcomeToLeagues);
    TapAt(ScreenCenterOf(welcome->buttonPlay->Owner()));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("lea_4") == 1; }));

    PlayAMatch(4);
    SendAndSettle(ServerRequest("lea_1"));
    ASSERT_TRUE(StepUntil([&] { return !leagues->NotAttempted && leagues->Score > 0; }));
    int64_t keysBefore = 0;
    server.WithState([&](devserver::ServerState& state) {
        for (auto& rival : state.league->Of(me).rivals)
            rival.score = 100;
        keysBefore = state.progression->Of(me).keys;
    });

    std::vector<std::string> heard;
    auto promoted = LeagueManager::OnInstantPromoted.Subscribe([&](const LeagueDivisionData& from, const LeagueDivisionData& to) {
        heard.push_back(std::to_string(from.Tier) + ">" + std::to_string(to.Tier));
    });
    SendAndSettle(ServerRequest("dv_3"));
    ASSERT_TRUE(StepUntil([&] { return leagues->Division && leagues->Division->Tier == 2; }));
    EXPECT_EQ(heard, std::vector<std::string> { "1>2" });
    EXPECT_FALSE(leagues->IsFinalizing);
    EXPECT_TRUE(leagues->NotAttempted);
    promoted.Reset();
    server.WithState([&](devserver::ServerState& state) {
        ASSERT_TRUE(state.league->Of(me).result);
        EXPECT_EQ(state.progression->Of(me).keys, keysBefore + state.league->Of(me).result->rewardTokens);
    });

    Relaunch();
    SignIn();
    ASSERT_EQ(UserManager::Instance()->ProfileId, me);
    ASSERT_TRUE(LeagueManager::Instance()->PrevLeagueResult);
    // The first visit's daily bonus was collected (its only way out), so last week's result opens first.
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::LeagueResult); }));
    run.RunFor(3);
    auto* result = navigator->Find<LeagueResultView>(ViewKey::LeagueResult);
    EXPECT_EQ(result->textResultType->GetText(), "YOU PROMOTED!");
    EXPECT_EQ(result->textDescription->GetText().find("You promoted to Bronze I."), std::string("Congratulations! ").size());
    ASSERT_TRUE(result->buttonClaim->Owner()->ActiveSelf());
    TapAt(ScreenCenterOf(result->buttonClaim->Owner()));
    ASSERT_TRUE(StepUntil([&] { return !LeagueManager::Instance()->PrevLeagueResult; }));
    EXPECT_EQ(server.CountReceived("lea_3"), 1u);
    ASSERT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::LeagueResult); }));
}

}
}
