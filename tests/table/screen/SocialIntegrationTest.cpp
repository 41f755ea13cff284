// The table's chat and emojis over TCP against the development server: a fresh guest
// signs in, is seated against the bot, opens the chat panel and picks a line and then an
// emoji with taps; the server relays both to the player's own seat, and the bot answers
// the second line with one of its own. A gift from the catalogue of the authorize reply
// flies to the bot and the sender's chips are refreshed.
#include "account/AccountAnswers.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/Application.h"
#include "engine/BuildScope.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "net/ConnectionScreens.h"
#include "net/LobbyServices.h"
#include "net/NetworkManager.h"
#include "net/TableServices.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "protocol/NetworkSettings.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TableAnswers.h"
#include "table/model/TurnController.h"
#include "table/screen/Avatar.h"
#include "table/screen/ChatBalloon.h"
#include "table/screen/ChatManager.h"
#include "table/screen/EmojiManager.h"
#include "table/screen/GiftAnimationHandler.h"
#include "table/screen/GiftManager.h"
#include "table/screen/SeatBuilder.h"
#include "table/screen/TableChat.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qb::test {
namespace {

class StandIn final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

struct NoLobbyNeighbours final : LobbyNeighbours {
    bool TakeLeagueWelcome() override { return false; }
    bool HasPreviousLeagueResult() const override { return false; }
    bool IsWatchWinCompleted() const override { return true; }
    bool IsFreeLuckyWheelAvailable() const override { return false; }
    bool CanUnlockPiggyBank() const override { return false; }
};

class SocialIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path() / ("qb-social-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        platform::SocialNetwork::Install(std::make_shared<platform::LocalSocialNetwork>());
        platform::IdentityService::Install(std::make_shared<platform::LocalIdentityService>());
        platform::AppleSignIn::Install(std::make_shared<platform::LocalAppleSignIn>());
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        LobbyNeighboursSeam.Install(std::make_shared<NoLobbyNeighbours>());
        AccountRepliesSeam.Install(std::make_shared<AccountRepliesAnswer>());
        TableRepliesSeam.Install(std::make_shared<TableModelReplies>());
        TableResetSeam.Install(std::make_shared<TableModelReset>());
        TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());

        auto* systems = engine::GameObject::Create("Systems");
        auto* network = systems->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        systems->AddComponent<UserActionDispatcher>();
        systems->AddComponent<ActionDispatcher>();
        systems->AddComponent<LobbyActionDispatcher>();
        systems->AddComponent<ChatManager>();
        systems->AddComponent<EmojiManager>();
        GameManager::Instance()->SetTurnController(systems->AddComponent<TurnController>());
        LobbyManager::Instance();
        GiftManager::Instance();

        auto rig = NavigatorRig::Create();
        navigator = rig.navigator;
        auto* login = engine::GameObject::Create("Login", rig.pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Table, ViewKey::Disconnected, ViewKey::Reconnect })
            AddScreen(key, rig.pages);
        for (ViewKey key : { ViewKey::Alert, ViewKey::Toast, ViewKey::Welcome })
            AddScreen(key, rig.popups);
        navigator->SetStartingViewKey(ViewKey::Login);
        {
            engine::BuildScope scope;
            auto* board = engine::RectTransform::CreateObject("Board", rig.pages);
            board->Stretch();
            bottom = SeatBuilder::Build(board->Owner(), true, { 0.5f, 0 }, { 0, 200 });
            top = SeatBuilder::Build(board->Owner(), false, { 0.5f, 1 }, { 0, -200 });
            BuildTableChat(board->Owner());
            auto* flights = engine::RectTransform::CreateObject("Gift Flights", board->Owner());
            flights->Stretch();
            GiftAnimationHandler::RegisterTemplates();
            auto* handler = flights->Owner()->AddComponent<GiftAnimationHandler>();
            handler->avatarBottom = bottom;
            handler->avatarTop = top;
        }
        clock.Step();
    }

    void TearDown() override
    {
        engine::Application::ResetForTests();
        engine::MainThread::Drain();
        platform::SocialNetwork::Install(nullptr);
        platform::IdentityService::Install(nullptr);
        platform::AppleSignIn::Install(nullptr);
        server.Stop();
        std::filesystem::remove(preferences);
    }

    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(ViewKeyName(key), canvas)->AddComponent<StandIn>();
        screen->SetKey(key);
        navigator->AddView(screen);
    }

    // Frames of the manual clock while the server answers over the socket.
    bool StepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }

    static std::string Balloon(const Avatar* seat)
    {
        return seat->chatBalloon->Owner()->ActiveInHierarchy() ? seat->chatBalloon->_textMessage->GetText() : std::string();
    }

    void SitAtTheBotsTable()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        LobbyServices::PlayNow(0, 5000);
        auto* game = GameManager::Instance();
        ASSERT_TRUE(StepUntil([&] { return game->Me() != nullptr; }));
        // Nobody else comes to a development table: the bot is asked for.
        TableServices::InviteBot();
        ASSERT_TRUE(StepUntil([&] { return !game->IsWaitingForPlayers(); }));
        // The table screen seats its players so; here the test does it.
        bottom->SetPlayer(game->Me());
        top->SetPlayer(game->Opponent());
    }

    void Chat(const char* line)
    {
        ASSERT_TRUE(Tap("Chat Button"));
        clock.Advance(0.5);
        engine::LayoutRebuilder::RebuildAll();
        for (size_t i = 0; i < FindObject("Chat Lines")->ChildCount(); ++i) {
            auto* entry = FindObject("Chat Lines")->Child(i);
            if (entry->GetComponent<TableChatMessageItem>()->Message() == line) {
                TapAt(ScreenCenterOf(entry));
                return;
            }
        }
        ADD_FAILURE() << "No line " << line;
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    ViewManager* navigator { nullptr };
    Avatar* bottom { nullptr };
    Avatar* top { nullptr };
};

TEST_F(SocialIntegrationTest, ThePlayersLineAndEmojiComeBackFromTheServerAndTheBotAnswers)
{
    SitAtTheBotsTable();
    Chat("Good luck!");
    EXPECT_EQ(Balloon(bottom), "");
    ASSERT_TRUE(StepUntil([&] { return Balloon(bottom) == "Good luck!"; }));
    EXPECT_EQ(Balloon(top), "");
    EXPECT_EQ(server.CountReceived("tb_6"), 1u);

    clock.Advance(3);
    Chat("Well played!");
    ASSERT_TRUE(StepUntil([&] { return Balloon(bottom) == "Well played!" && !Balloon(top).empty(); }));
    EXPECT_EQ(server.CountReceived("tb_6"), 2u);

    ASSERT_TRUE(Tap("Chat Button"));
    clock.Advance(0.5);
    engine::LayoutRebuilder::RebuildAll();
    ASSERT_TRUE(Tap("Emoji Entry"));
    ASSERT_TRUE(StepUntil([&] { return bottom->_emojiContainer->ChildCount() == 1; }));
    EXPECT_EQ(server.CountReceived("tb_7"), 1u);
    EXPECT_EQ(top->_emojiContainer->ChildCount(), 0u);
}

TEST_F(SocialIntegrationTest, AGiftFromTheCatalogueFliesToTheBotAndTheSendersChipsAreRefreshed)
{
    SitAtTheBotsTable();
    auto* gifts = GiftManager::Instance();
    ASSERT_TRUE(gifts->GiftList().has_value());
    ASSERT_FALSE(gifts->GiftList()->empty());
    const auto& rose = gifts->GiftList()->front();
    TableServices::SendGift(top->GetPlayer()->Id, rose.Id);
    ASSERT_TRUE(StepUntil([&] { return top->giftContainer->ChildCount() == 1; }));
    EXPECT_EQ(server.CountReceived("us_3"), 1u);
    EXPECT_EQ(bottom->giftContainer->ChildCount(), 0u);
}

}
}
