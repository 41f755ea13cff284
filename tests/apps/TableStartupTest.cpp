#include "Client.h"
#include "CommandLine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "table/screen/Avatar.h"
#include "table/screen/ChallengeTracker.h"
#include "table/screen/TableChat.h"
#include "table/screen/TableView.h"
#include "table/screen/WaitingForPlayers.h"
#include "support/EngineFixture.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

namespace {

class TableStartupTest : public qb::test::EngineTest {};

// The client's table page seats the seat avatars, feeds the turn timer to them, and
// carries the chat panel and the shortcut buttons; the empty seat's invite button stands
// above the waiting overlay so that a player sitting alone can reach it.
TEST_F(TableStartupTest, TheTablePageCarriesTheSeatsChatAndShortcuts)
{
    setenv("QB_SERVER_PORT", "1", 1);
    const char* arguments[] = { "quillbrook", "--frames", "3" };
    qb::CommandLine options(3, arguments);
    bool checked = false;
    engine::Application::SetRenderHook([&] {
        if (engine::Time::FrameCount() != 3)
            return;
        checked = true;
        auto* table = qb::ViewManager::Instance()->Find<qb::TableView>(qb::ViewKey::Table);
        ASSERT_NE(table, nullptr);
        auto* own = dynamic_cast<qb::Avatar*>(table->_avatarPlayer.Get());
        auto* enemy = dynamic_cast<qb::Avatar*>(table->_avatarEnemy.Get());
        ASSERT_NE(own, nullptr);
        ASSERT_NE(enemy, nullptr);
        EXPECT_NE(table->Owner()->GetComponentInChildren<qb::TableChat>(true), nullptr);
        EXPECT_NE(table->Owner()->GetComponentInChildren<qb::ChallengeTracker>(true), nullptr);
        EXPECT_GT(enemy->Owner()->Parent()->SiblingIndex(), table->waitingForPlayers->Owner()->SiblingIndex());
        EXPECT_NE(qb::ViewManager::Instance()->Find(qb::ViewKey::Gifts), nullptr);
        EXPECT_NE(qb::ViewManager::Instance()->Find(qb::ViewKey::InvitePlayers), nullptr);

        auto* timer = qb::GameManager::Instance()->GetTurnController();
        timer->TurnChanged(true);
        timer->Tick(1);
        EXPECT_NEAR(own->SecondsLeftShown(), qb::TurnController::DefaultTurnSeconds - 1, 0.01);
        timer->Reset();
    });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_TRUE(checked);
    unsetenv("QB_SERVER_PORT");
}

}
