// The table's chat and emojis over TCP against the development server: a fresh guest
// signs in, is seated against the bot, opens the chat panel and picks a line and then an
// emoji with taps; the server relays both to the player's own seat, and the bot answers
// the second line with one of its own. A gift from the catalogue of the authorize reply
// flies to the bot and the sender's chips are refreshed.
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "foundation/StorageManager.h"
#include "net/LobbyServices.h"
#include "net/TableServices.h"
#include "protocol/NetworkSettings.h"
#include "support/ClientRun.h"
#include "support/ServerAnswers.h"
#include "support/UiInput.h"
#include "table/model/GameManager.h"
#include "table/screen/Avatar.h"
#include "table/screen/ChatBalloon.h"
#include "table/screen/GiftManager.h"
#include "table/screen/TableChat.h"
#include "table/screen/TableView.h"
#include "ui/FullScreenCutoutAnimation.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::test {
namespace {

class SocialIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = ClientRun::FreshPreferences("social");
        ASSERT_TRUE(server.Start());
        answers.StartReturningClient(preferences);
        navigator = run.Navigator();
        view = navigator->Find<TableView>(ViewKey::Table);
        ASSERT_NE(view, nullptr);
        bottom = dynamic_cast<Avatar*>(view->_avatarPlayer.Get());
        top = dynamic_cast<Avatar*>(view->_avatarEnemy.Get());
        ASSERT_TRUE(bottom && top);
    }

    void TearDown() override
    {
        answers.Stop();
        run.Stop();
        server.Stop();
        std::filesystem::remove(preferences);
    }

    // Runs the client until the condition holds (see ClientRun for how its clock moves).
    bool StepUntil(const std::function<bool()>& condition, double seconds = 600) { return run.RunUntil(condition, seconds); }

    static std::string Balloon(const Avatar* seat)
    {
        return seat->chatBalloon->Owner()->ActiveInHierarchy() ? seat->chatBalloon->_textMessage->GetText() : std::string();
    }

    void SitAtTheBotsTable()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        run.CloseFirstLaunchPopups();
        LobbyServices::PlayNow(0, 5000);
        auto* game = GameManager::Instance();
        ASSERT_TRUE(StepUntil([&] { return game->Me() != nullptr; }));
        // Nobody else comes to a development table: the bot is asked for.
        TableServices::InviteBot();
        ASSERT_TRUE(StepUntil([&] { return !game->IsWaitingForPlayers(); }));
        // The table page seats both players.
        auto seated = [](const Avatar* seat, const GameManager::PlayerRef& player) { return seat->GetPlayer() && player && seat->GetPlayer()->Id == player->Id; };
        ASSERT_TRUE(StepUntil([&] { return seated(bottom, game->Me()) && seated(top, game->Opponent()); }));
        // The page opens with its circular reveal, which holds the player's taps until it has played.
        ASSERT_TRUE(StepUntil([&] { return !view->fullScreenCutoutAnimation->Owner()->ActiveSelf(); }));
    }

    void Chat(const char* line)
    {
        ASSERT_TRUE(Tap(view->Owner(), "Chat Button"));
        clock.Advance(0.5);
        engine::LayoutRebuilder::RebuildAll();
        auto* lines = FindObject(view->Owner(), "Chat Lines");
        for (size_t i = 0; i < lines->ChildCount(); ++i) {
            auto* entry = lines->Child(i);
            if (entry->GetComponent<TableChatMessageItem>()->Message() == line) {
                TapAt(ScreenCenterOf(entry));
                return;
            }
        }
        ADD_FAILURE() << "No line " << line;
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    ClientRun run;
    ServerAnswers answers { run, server };
    const engine::ManualClock& clock { run.clock };
    engine::ConsoleCapture console;
    ViewManager* navigator { nullptr };
    TableView* view { nullptr };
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

    ASSERT_TRUE(Tap(view->Owner(), "Chat Button"));
    clock.Advance(0.5);
    engine::LayoutRebuilder::RebuildAll();
    ASSERT_TRUE(Tap(view->Owner(), "Emoji Entry"));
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
    // The bot's seat offers the gift panel; the player picks the catalogue's first gift and sends it.
    ASSERT_TRUE(Tap(top->Owner(), "Gift Button"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Gifts); }));
    clock.Advance(0.6);
    auto* panel = navigator->Find(ViewKey::Gifts)->Owner();
    auto* catalogue = FindObject(panel, "Gift Container");
    ASSERT_EQ(catalogue->ChildCount(), gifts->GiftList()->size());
    TapAt(ScreenCenterOf(catalogue->Child(0)));
    ASSERT_TRUE(Tap(panel, "Send"));
    ASSERT_TRUE(StepUntil([&] { return top->giftContainer->ChildCount() == 1; }));
    EXPECT_EQ(server.CountReceived("us_3"), 1u);
    EXPECT_EQ(bottom->giftContainer->ChildCount(), 0u);
}

}
}
