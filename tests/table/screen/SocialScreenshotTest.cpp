// Pictures of the seats, the chat panel with its emojis, the gift panel and the
// invitation panel over the felt, for a person to look at; the test checks only that each
// one was drawn and written.
#ifdef QB_HAVE_ART
#include "SeatFixture.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTree.h"
#include "lobby/LobbyActionDispatcher.h"
#include "table/screen/Avatar.h"
#include "table/screen/GiftManager.h"
#include "table/screen/GiftView.h"
#include "table/screen/InvitePlayersView.h"
#include "table/screen/SeatBuilder.h"
#include "table/screen/TableChat.h"
#include "table/screen/art/SocialArt.h"

#include <filesystem>

namespace {

// Gives the invitation panel a fixed list with one friend online and one playing, so the picture
// holds both states without a real friends service.
class TwoFriends final : public qb::InvitableFriends {
public:
    std::vector<qb::InvitableFriend> List() const override
    {
        qb::InvitableFriend online { 8001, "Beatrix", std::nullopt, 5, 48000, qb::InvitableFriend::State::Online };
        qb::InvitableFriend playing { 8002, "Jonas", std::nullopt, 9, 310000, qb::InvitableFriend::State::Playing };
        return { online, playing };
    }
};

// Sets up a complete table with two seated players, a gift catalogue and the chat panel. Each test
// moves that scene to one moment and calls Shoot, which draws whatever is on screen then, so the
// waits before it decide what the picture shows.
class SocialScreenshotTest : public qb::test::SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        // The art is registered before the felt sprite is loaded by its path a few lines below.
        engine::Art::RegisterAll();
        folder = std::filesystem::temp_directory_path() / "quillbrook-seats";
        // An existing folder is no error, so a repeated run writes over its earlier pictures.
        std::filesystem::create_directories(folder);
        gifts = AddScreen(qb::BuildGiftView);
        invites = AddScreen(qb::BuildInvitePlayersView);
        // The tuple is unpacked by position. Bottom and top have the same type, so a changed order
        // in the lambda would swap the seats without a compile error.
        std::tie(bottom, top, chat) = Build([this] {
            // The felt is created first on the board, which puts the seats and the chat after it
            // in child order.
            auto* felt = engine::RectTransform::CreateObject("Felt", board);
            felt->Stretch();
            felt->Owner()->AddComponent<engine::Image>()->SetSprite(engine::Resources::LoadSprite(engine::Art::FeltPath));
            // These two locals hide the members of the same name; the members are set only when
            // the tuple comes back from Build.
            auto* bottom = qb::SeatBuilder::Build(board, true, { 0.5f, 0 }, { -520, 150 });
            auto* top = qb::SeatBuilder::Build(board, false, { 0.5f, 1 }, { 0, -150 });
            return std::tuple { bottom, top, qb::BuildTableChat(board) };
        });
        auto me = Player(MeId, "Guest 1001", 1, 25400);
        me->FbUid = "";
        bottom->SetPlayer(me);
        bottom->UpdateScore(34);
        auto bot = Player(BotId, "Rosalind", 7, 1850000);
        bot->Streak = 4;
        top->SetPlayer(bot);
        top->UpdateScore(52);
        // The catalogue is handed over as if the authorize reply had just come, so the gift panel
        // has entries by the time a test opens it.
        qb::GiftManager::Instance()->Authorized(qb::GiftData::FromJArray(Catalogue()));
        // With a turn of 30 seconds, the 11 seconds one test waits end a little over a third of
        // the way through it.
        qb::TurnController::DefaultTurnSeconds = 30;
        timer->SetAvatars(bottom, top);
    }

    static std::shared_ptr<qb::Player> Player(int id, const char* name, int avatar, int64_t chips)
    {
        auto player = std::make_shared<qb::Player>();
        player->Id = id;
        player->Name = name;
        player->AvatarId = avatar;
        player->Chips = chips;
        return player;
    }
    // Makes one gift for each sprite name the art knows, with the name's first letter in upper
    // case. Prices grow with the square of the id: 50, 200, 450 and so on, so the labels differ in
    // length.
    static json Catalogue()
    {
        json gifts = json::array();
        int id = 1;
        for (const auto& name : qb::SocialArt::GiftSpriteNames())
            gifts.push_back({ { "id", id }, { "name", std::string(1, char(std::toupper(name[0]))) + name.substr(1) }, { "sprite_name", name },
                { "price", 50 * id * id }, { "category", "c" } }), ++id;
        // The sprite name "../x" is not a plain name, so this gift takes the fallback path and its
        // look is pictured next to the real ones.
        gifts.push_back({ { "id", 99 }, { "name", "Mystery" }, { "sprite_name", "../x" }, { "price", 9999 }, { "category", "c" } });
        return gifts;
    }

    // Draws the current interface and writes it as "table-<name>.png". A failed ASSERT leaves only
    // this helper, and the calling test goes on to its next step.
    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::UiTree::BuildDrawList());
        const auto file = folder / ("table-" + name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        // The size is a rough floor that catches a missing or nearly blank picture; what the
        // picture shows is left to the person looking at it.
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    std::filesystem::path folder;
    qb::GiftView* gifts { nullptr };
    qb::InvitePlayersView* invites { nullptr };
    qb::Avatar* bottom { nullptr };
    qb::Avatar* top { nullptr };
    qb::TableChat* chat { nullptr };
};

TEST_F(SocialScreenshotTest, SeatsInANormalTurnAndInExtraTime)
{
    bottom->Active();
    top->Inactive(true);
    timer->TurnChanged(true);
    Seconds(11);
    // The line arrives late in the wait and only 0.6 seconds pass before the picture, so it is
    // taken while the message is still fresh.
    Receive({ { "_c", "tb_6" }, { "result", 0 }, { "pl_id", BotId }, { "name", "Rosalind" }, { "text", "Good luck!" } });
    Seconds(0.6);
    Shoot("seats-normal");

    timer->ExtraTimeStarted(*bottom->GetPlayer(), 10000);
    Seconds(3);
    // The emoji comes three seconds into the extra time, so the second picture holds both the
    // changed timer and the emoji at the opponent's seat.
    Receive({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", BotId }, { "e_id", qb::EmojiData::Devil } });
    Seconds(1.1);
    Shoot("seats-extra-time");
}

TEST_F(SocialScreenshotTest, AnEmptySeatWaitingForAnOpponent)
{
    top->Reset();
    bottom->Inactive(false);
    Seconds(0.3);
    Shoot("seat-empty");
    // Just before the end of the first step a strip crosses the picture.
    Seconds(11.0 / 60);
    // This is about 0.48 seconds after the reset. The wait is written with 11.0 because 11 / 60 in
    // whole numbers is zero, and both pictures would then show the same moment.
    Shoot("seat-empty-strip-crossing");
}

TEST_F(SocialScreenshotTest, TheChatPanelWithItsEmojis)
{
    ASSERT_TRUE(qb::test::Tap("Chat Button"));
    // The panel slides in, so the picture waits until it has come to rest.
    Seconds(0.6);
    Shoot("chat-panel");
}

TEST_F(SocialScreenshotTest, TheGiftPanelWithAGiftChosen)
{
    navigator->Show(qb::ViewKey::Gifts, top->GetPlayer(), true);
    Seconds(0.7);
    ASSERT_FALSE(gifts->Items().empty());
    // The click is raised on the button itself, so the choice does not depend on where the item
    // lies in the panel. The frame that follows lets the view react before it is drawn.
    gifts->Items()[1]->buttonBg->OnClick.Raise();
    Step();
    Shoot("gift-panel");
}

TEST_F(SocialScreenshotTest, TheInvitationPanel)
{
    // The friends source is installed before the panel is shown, so it is in place when the panel
    // asks for its list.
    qb::InvitableFriendsSeam.Install(std::make_shared<TwoFriends>());
    top->Reset();
    auto* lobby = engine::GameObject::Create("Lobby")->AddComponent<qb::LobbyActionDispatcher>();
    navigator->Show(qb::ViewKey::InvitePlayers, {}, true);
    Seconds(0.7);
    json players = json::array();
    const char* names[] = { "Mabel", "Otto", "Jasper", "Imogen", "Felix" };
    // The five players get ids 7000 to 7004, avatars 2 to 6 and chips from 12500 to 62500. Only
    // the last has "rb" set, so the picture holds rows with and without it.
    for (int i = 0; i < 5; ++i)
        players.push_back({ { "id", 7000 + i }, { "pos", 0 }, { "name", names[i] }, { "status", 1 }, { "avatar_id", i + 2 },
            { "rb", i == 4 }, { "chips", 12500 * (i + 1) } });
    // The reply goes straight to the dispatcher, after the panel has opened, in the order a live
    // answer would follow its request.
    lobby->OnReadMessage({ { "_c", "lo_1" }, { "players", players } });
    Seconds(0.1);
    Shoot("invite-panel");
}

}
#endif
