#include "Client.h"
#include "CommandLine.h"
#include "Wiring.h"
#include "account/UserManager.h"
#include "account/VersionManager.h"
#include "engine/BuildScope.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Seam.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "net/NetworkManager.h"
#include "net/TableServices.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "support/EngineFixture.h"
#include "table/model/TutorialManager.h"
#include "foundation/AdsManager.h"
#include "ui/CountdownText.h"
#include "ui/HideInTutorial.h"
#include "economy/chests/ChestManager.h"
#include "economy/EconomyActionDispatcher.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "lobby/LobbyActionDispatcher.h"
#include "progression/ChallengeActionDispatcher.h"
#include "table/ending/ChestCatalogue.h"

#include <gmock/gmock.h>

namespace {

using testing::IsEmpty;

// Seams whose answering subsystem is not built yet. Each is logged when asked, and leaves
// this list when its subsystem installs its answer in the client's wiring.
const std::vector<std::string> AwaitingTheirSubsystem {};

class WiringTest : public qb::test::EngineTest {
protected:
    // The client's wiring and its "Systems" object, without the first scene.
    void Wire()
    {
        qb::WireClient();
        engine::Resources::Instantiate("Systems");
    }
};

TEST_F(WiringTest, AfterTheClientsStartUpEverySeamIsAnswered)
{
    const char* arguments[] = { "quillbrook", "--frames", "2" };
    qb::CommandLine options(3, arguments);
    std::vector<std::string> unset { "not checked" };
    engine::Application::SetRenderHook([&] {
        if (engine::Time::FrameCount() == 1)
            unset = engine::SeamBase::Unset();
    });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_EQ(unset, AwaitingTheirSubsystem);
    EXPECT_FALSE(Console().ContainsText("Nothing answers"));
}

TEST_F(WiringTest, TheTestResetUninstallsEveryAnswer)
{
    Wire();
    EXPECT_EQ(engine::SeamBase::Unset(), AwaitingTheirSubsystem);
    engine::Application::ResetForTests();
    EXPECT_THAT(engine::SeamBase::Unset(), testing::Contains("TutorialMode"));
}

// A second run of the start-up in one process (a test that restarts the client) builds
// the same "Systems" object as the first, every subsystem's part included.
TEST_F(WiringTest, EveryRunOfTheStartUpBuildsTheWholeSystemsObject)
{
    for (int run = 0; run < 2; ++run) {
        engine::Application::ResetForTests();
        qb::WireClient();
        auto* systems = engine::Resources::Instantiate("Systems");
        ASSERT_NE(systems, nullptr);
        EXPECT_NE(systems->GetComponent<qb::LobbyActionDispatcher>(), nullptr) << "run " << run;
        EXPECT_NE(systems->GetComponent<qb::ChallengeActionDispatcher>(), nullptr) << "run " << run;
        EXPECT_NE(systems->GetComponent<qb::EconomyActionDispatcher>(), nullptr) << "run " << run;
        EXPECT_NE(systems->GetComponent<qb::SoundManager>(), nullptr) << "run " << run;
        EXPECT_NE(systems->GetComponent<qb::ErrorManager>(), nullptr) << "run " << run;
    }
}

// Every answer the start-up installs is uninstalled by the test reset, not only some.
TEST_F(WiringTest, TheTestResetUninstallsEverySeamTheStartUpAnswered)
{
    const auto everySeam = engine::SeamBase::Unset();
    ASSERT_FALSE(everySeam.empty());
    Wire();
    ASSERT_EQ(engine::SeamBase::Unset(), AwaitingTheirSubsystem);
    engine::Application::ResetForTests();
    EXPECT_EQ(engine::SeamBase::Unset(), everySeam);
}

TEST_F(WiringTest, TheTestResetRestoresTheDeviceClocksAndDropsTheCrashStandIn)
{
    const auto longAgo = std::chrono::system_clock::time_point {};
    engine::GameObject::Create("Chest Timer")->AddComponent<qb::CountdownText>();
    qb::CountdownText::Now = [=] { return longAgo; };
    qb::AdsManager::Now = [=] { return longAgo; };
    engine::PlayerPrefs::BeforeReplaceForTests = [](const std::filesystem::path&) {};
    engine::Application::ResetForTests();
    EXPECT_GT(qb::CountdownText::Now(), longAgo);
    EXPECT_GT(qb::AdsManager::Now(), longAgo);
    EXPECT_FALSE(engine::PlayerPrefs::BeforeReplaceForTests);
}

TEST_F(WiringTest, AnUnansweredSeamIsLoggedOnceAndTheAskerGoesOn)
{
    qb::UserManager::Instance()->IsAuthorized = true;
    qb::TableServices::SyncTable();
    qb::TableServices::SyncTable();
    EXPECT_EQ(Console().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Console().ContainsText("Nothing answers TutorialMode"));
}

// While the tutorial game runs the table is local: no resync request goes to the server,
// and the widgets marked for it are transparent.
TEST_F(WiringTest, TheTutorialKeepsTheTableOffTheWireAndHidesItsWidgets)
{
    Wire();
    qb::UserManager::Instance()->IsAuthorized = true;
    qb::TutorialManager::Instance()->SetInTutorialMode(true);
    qb::TableServices::SyncTable();
    EXPECT_FALSE(Console().ContainsText(R"(S: {"_c":"g_12"})"));

    engine::GameObject* chat = nullptr;
    {
        engine::BuildScope scope;
        chat = engine::GameObject::Create("Chat Button");
        chat->AddComponent<engine::CanvasGroup>();
        chat->AddComponent<qb::HideInTutorial>();
    }
    Step();
    EXPECT_EQ(chat->GetComponent<engine::CanvasGroup>()->Alpha(), 0);

    qb::TutorialManager::Instance()->SetInTutorialMode(false);
    qb::TableServices::SyncTable();
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"g_12"})"));
}

// The post-game chest card names a dropped chest from the economy's catalogue.
TEST_F(WiringTest, TheChestCatalogueIsTheEconomysChests)
{
    Wire();
    qb::ChestManager::Instance()->Authorized({ { "info", nlohmann::json::array({ { { "id", 4 }, { "tier", 2 },
        { "name", "Silver Chest" }, { "duration", 60 }, { "unlock_gem_cost_per_minute", 0.5 } } }) },
        { "chests", nlohmann::json::array() } });
    const auto chest = qb::ChestCatalogueSeam->GetChest(4);
    ASSERT_TRUE(chest.has_value());
    EXPECT_EQ(chest->Name, "Silver Chest");
    EXPECT_EQ(chest->AssetPath, "Sprites/Chests/chest_tier_2@0,5x");
    EXPECT_FALSE(qb::ChestCatalogueSeam->GetChest(5).has_value());
}

// A restart ends the session: the table model is back to no game running and the table
// messages still waiting for their delay are dropped, so none of them lands after sign-in.
TEST_F(WiringTest, ARestartResetsTheTableModelAndDropsItsDelayedMessages)
{
    Wire();
    auto* game = qb::GameManager::Instance();
    auto* dispatcher = qb::ActionDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    game->StageSession([](qb::TableSession& session) { session.IsGameRunning = true; });
    game->ChangeState(qb::GameState::EnemyTurn);
    dispatcher->OnReadMessage(nlohmann::json::parse(
        R"({"_c": "tb_12", "__d": 5, "player": {"id": 2002, "pos": 1, "name": "Bot", "points": 0, "rb": true}})"));
    ASSERT_EQ(dispatcher->PendingCount(), 1u);

    qb::NetworkManager::Instance()->RestartApp(true, true);
    EXPECT_FALSE(game->Session().IsGameRunning);
    EXPECT_EQ(game->State(), qb::GameState::Unstated);
    EXPECT_EQ(dispatcher->PendingCount(), 0u);
}

// The version the client reports in "ver" and compares with the server's minimum is the
// project's version in the build.
TEST_F(WiringTest, TheClientsVersionIsTheBuildsProjectVersion)
{
    EXPECT_EQ(engine::Application::Version(), QB_PROJECT_VERSION);
    EXPECT_EQ(qb::VersionManager::Instance()->InstalledVersion, QB_PROJECT_VERSION);
}

}
