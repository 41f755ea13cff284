// The invitation panel: the saloon list refreshed every 10 s, the friends list, the order
// of the rows, the invitation sent and confirmed, and closing.
#include "SeatFixture.h"
#include "engine/ui/Button.h"
#include "lobby/LobbyActionDispatcher.h"
#include "table/screen/InvitePlayersView.h"

#include <gmock/gmock.h>

namespace {

using qb::InvitableFriend;
using qb::InvitePlayersView;

// Feeds the panel from three sides: a friends list set by the test, lo_1 replies handed to the
// lobby dispatcher, and table messages through Receive. The tests then read the rows, the title
// and the messages sent. The friends must be filled in before Open, and a saloon reply is given
// after it. Closing the panel, by hand or because a seat was taken, must also end the repeated
// requests.
class ScriptedFriends final : public qb::InvitableFriends {
public:
    std::vector<InvitableFriend> friends;
    std::vector<InvitableFriend> List() const override { return friends; }
};

class InvitePlayersTest : public qb::test::SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        friends = std::make_shared<ScriptedFriends>();
        // Installed before the panel is built, so that the panel finds this list.
        qb::InvitableFriendsSeam.Install(friends);
        lobby = engine::GameObject::Create("Lobby")->AddComponent<qb::LobbyActionDispatcher>();
        view = AddScreen(qb::BuildInvitePlayersView);
        Step();
        // The player waits alone at the table.
        game->StageSession([](qb::TableSession& session) {
            // Only seat 0 is taken, which leaves seat 1 for the opponent who arrives later.
            session.Players[0] = std::make_shared<qb::Player>(qb::Player::FromJson(PlayerJson(MeId, 0)));
        });
        ClearSent();
    }

    static json SaloonPlayer(int id, const char* name, bool bot)
    {
        // Rows differ only in id, name and bot flag, so nothing else can decide their order.
        return { { "id", id }, { "pos", 0 }, { "name", name }, { "status", 1 }, { "avatar_id", 2 }, { "rb", bot }, { "chips", 9000 } };
    }
    void Open()
    {
        navigator->Show(qb::ViewKey::InvitePlayers, {}, true);
        Seconds(0.6);
        LayOut();
    }
    void SaloonReply(json players)
    {
        // Goes straight to the dispatcher, then lays out, so that a tap on a row's button finds
        // it.
        lobby->OnReadMessage({ { "_c", "lo_1" }, { "players", std::move(players) } });
        LayOut();
    }
    std::vector<std::string> SaloonNames() const
    {
        std::vector<std::string> names;
        for (const auto& player : view->invitePlayersScrollerController->Rows())
            names.push_back(player.Name);
        return names;
    }

    std::shared_ptr<ScriptedFriends> friends;
    qb::LobbyActionDispatcher* lobby { nullptr };
    InvitePlayersView* view { nullptr };
};

TEST_F(InvitePlayersTest, WhileOpenTheSaloonListIsAskedForEveryTenSecondsAndClosingStopsIt)
{
    Open();
    Seconds(25);
    // About 25.6 s have passed since the panel was shown: one request at the opening, one near 10
    // s and one near 20 s.
    EXPECT_EQ(SentCount("lo_1"), 3u);
    EXPECT_TRUE(view->IsFetchingPlayers());
    ASSERT_TRUE(qb::test::Tap("Close"));
    // The requests stop with the tap itself, before the panel has finished closing.
    EXPECT_FALSE(view->IsFetchingPlayers());
    Seconds(0.6);
    EXPECT_FALSE(navigator->IsOpen(qb::ViewKey::InvitePlayers));
    // Long enough for two more requests if the loop were still running.
    Seconds(20);
    EXPECT_EQ(SentCount("lo_1"), 3u);
    EXPECT_TRUE(Console().ContainsText("OperationCanceledException at GetPlayersInSaloon"));
}

TEST_F(InvitePlayersTest, PeopleComeBeforeBotsNamesByCharacterCodesAndAnInvitedPlayerGoesLast)
{
    Open();
    SaloonReply(json::array({ SaloonPlayer(1, "bob", false), SaloonPlayer(2, "Zed", true), SaloonPlayer(3, "Amy", false),
        SaloonPlayer(4, "Bob", false), SaloonPlayer(5, "Al", true) }));
    // Al would come before Amy by name but is a bot, so he follows the people. Bob precedes bob
    // because a capital B has the lower character code (66 against 98).
    EXPECT_THAT(SaloonNames(), testing::ElementsAre("Amy", "Bob", "bob", "Al", "Zed"));
    EXPECT_EQ(view->textSaloonName->GetText(), "Saloon");

    // The tap reaches the first row, Amy, whose id is 3.
    ASSERT_TRUE(qb::test::Tap("Invite"));
    Seconds(0.3);
    ASSERT_EQ(SentCount("tb_11"), 1u);
    EXPECT_EQ(Sent().back()["pl_id"], 3);
    Receive({ { "_c", "tb_11" }, { "invited", 3 } });
    // Once confirmed, Amy goes behind even the bots.
    EXPECT_THAT(SaloonNames(), testing::ElementsAre("Bob", "bob", "Al", "Zed", "Amy"));
    auto cells = view->invitePlayersScrollerController->scroller->ActiveCellViews();
    // Looks at the rows on screen, which may be fewer than the list has.
    ASSERT_GE(cells.size(), 3u);
    for (auto* cell : cells) {
        auto* row = dynamic_cast<qb::InvitablePlayerItem*>(cell);
        // Only the invited player's button is off; the others must stay usable after the rows
        // change places.
        EXPECT_EQ(row->buttonInvite->Interactable(), row->textPlayerName->GetText() != "Amy") << row->textPlayerName->GetText();
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(row->Owner())->LocalScale().x, 1);
    }
}

TEST_F(InvitePlayersTest, AnAdministratorSeesHowManyPlayersAreListed)
{
    qb::UserManager::Instance()->IsAdmin = true;
    Open();
    SaloonReply(json::array({ SaloonPlayer(1, "Ann", false), SaloonPlayer(2, "Bot", true) }));
    // The count includes the bot; without the administrator flag the title is plain "Saloon".
    EXPECT_EQ(view->textSaloonName->GetText(), "Saloon (2)");
    EXPECT_THAT(SaloonNames(), testing::ElementsAre("Ann", "Bot"));
}

TEST_F(InvitePlayersTest, FriendsWhoAreOfflineOrPlayingShowTheirStatusInsteadOfAnInvite)
{
    auto friendOf = [](int id, const char* name, InvitableFriend::State state) {
        InvitableFriend f;
        f.PlId = id;
        f.Name = name;
        f.GameState = state;
        return f;
    };
    friends->friends = { friendOf(1, "Dora", InvitableFriend::State::Offline), friendOf(2, "Cleo", InvitableFriend::State::Online),
        friendOf(3, "Bea", InvitableFriend::State::Playing), friendOf(4, "Ada", InvitableFriend::State::Waiting) };
    Open();
    // Keyed by name, since the order is checked apart. A missing row would read as false with no
    // text, which fails each check below.
    std::map<std::string, std::pair<bool, std::string>> rows;
    for (auto* cell : view->inviteFriendsScrollerController->scroller->ActiveCellViews()) {
        auto* row = dynamic_cast<qb::InvitableFriendItem*>(cell);
        rows[row->textPlayerName->GetText()] = { row->buttonInvite->Owner()->ActiveSelf(), row->textStatus->GetText() };
    }
    EXPECT_EQ(rows["Dora"], std::make_pair(false, std::string("Offline")));
    EXPECT_EQ(rows["Bea"], std::make_pair(false, std::string("Playing")));
    EXPECT_TRUE(rows["Cleo"].first);
    EXPECT_TRUE(rows["Ada"].first);
    // Ada is listed last but waits for a game, and comes first.
    EXPECT_EQ(view->inviteFriendsScrollerController->Rows().front().Name, "Ada");
}

TEST_F(InvitePlayersTest, AnOpponentTakingTheSeatClosesThePanel)
{
    Open();
    Receive({ { "_c", "tb_12" }, { "player", PlayerJson(BotId, 1) } });
    Seconds(0.6);
    EXPECT_FALSE(navigator->IsOpen(qb::ViewKey::InvitePlayers));
    EXPECT_FALSE(view->IsFetchingPlayers());
}

TEST_F(InvitePlayersTest, AReplyWithoutInvitedChangesNothing)
{
    Open();
    SaloonReply(json::array({ SaloonPlayer(1, "Ann", false) }));
    // A reply that names nobody must not mark a player as invited.
    Receive({ { "_c", "tb_11" }, { "result", 0 } });
    EXPECT_TRUE(game->SetInvitedPlIds().empty());
    // Without a players field the list on screen is kept, not emptied. SaloonReply cannot play
    // this case, as it puts the field in.
    lobby->OnReadMessage({ { "_c", "lo_1" } });
    EXPECT_THAT(SaloonNames(), testing::ElementsAre("Ann"));
}

}
