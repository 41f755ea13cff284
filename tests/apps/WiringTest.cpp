#include "Client.h"
#include "CommandLine.h"
#include "Wiring.h"
#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Resources.h"
#include "engine/Seam.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "net/TableServices.h"
#include "support/EngineFixture.h"
#include "table/model/TutorialManager.h"
#include "ui/HideInTutorial.h"

#include <gmock/gmock.h>

namespace {

using testing::IsEmpty;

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
    EXPECT_THAT(unset, IsEmpty());
    EXPECT_FALSE(Console().ContainsText("Nothing answers"));
}

TEST_F(WiringTest, TheTestResetUninstallsEveryAnswer)
{
    Wire();
    EXPECT_THAT(engine::SeamBase::Unset(), IsEmpty());
    engine::Application::ResetForTests();
    EXPECT_THAT(engine::SeamBase::Unset(), testing::Contains("TutorialMode"));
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

}
