/*
 * Builds the table page with its card world, seats and tutorial, puts the table's components on
 * Systems, and can fill the page with a sample game. The Systems part hands the turn timer to
 * GameManager, and AddTableScreen later fetches it from there to give it the two seats, so that
 * part has to run first. The lobby and the friends manager are reached through small answer
 * objects installed into seams. ShowTableSample feeds the managers and dispatchers made-up JSON
 * and then opens the page, with a panel over it where the key asks for one.
 */
#include "TableStartup.h"

#include "EndingStartup.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "progression/FriendManager.h"
#include "table/cards/Deck.h"
#include "table/cards/TableHand.h"
#include "table/cards/TableWorld.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "table/screen/Avatar.h"
#include "table/screen/ChallengeTracker.h"
#include "table/screen/ChatManager.h"
#include "table/screen/EmojiManager.h"
#include "table/screen/GiftAnimationHandler.h"
#include "table/screen/GiftManager.h"
#include "table/screen/GiftView.h"
#include "table/screen/InvitableFriends.h"
#include "table/screen/InvitePlayersView.h"
#include "table/screen/SeatBuilder.h"
#include "table/screen/TableChat.h"
#include "table/screen/TableHeader.h"
#include "table/screen/TableControls.h"
#include "table/screen/TableLobby.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableShortcuts.h"
#include "table/screen/TableTopRightButtons.h"
#include "table/screen/TableView.h"
#include "table/screen/TutorialGame.h"
#include "table/screen/TutorialView.h"
#include "ui/ViewManager.h"

#include <tuple>

namespace qb {

namespace {

// Collects the objects the tutorial points at, so both the page and the world have to be built
// before the call. A world without a deck gives a null stack, and a page without controls leaves
// the four buttons at their defaults.
TutorialAims TutorialAimsOf(const TableView& view, const TableWorld& world)
{
    TutorialAims aims;
    aims.stack = world.deck ? engine::Transform::Of(world.deck->Owner()) : nullptr;
    aims.discard = world.discardArea;
    if (auto* controls = view.tableControls.Get()) {
        aims.pass = controls->buttonPass.Get();
        aims.gin = controls->buttonGin.Get();
        aims.knock = controls->buttonKnock.Get();
        aims.sort = controls->buttonSort.Get();
    }
    return aims;
}

// Looks the lobby manager up on each call and keeps no pointer, so it can be installed before that
// manager exists. Without one the delay is 0 and rejoining does nothing.
class LobbyTableAnswer final : public TableLobby {
public:
    int32_t MatchWithBotDelay() const override
    {
        auto* lobby = LobbyManager::Instance();
        return lobby ? lobby->MatchWithBotDelay : 0;
    }
    void RejoinLastMatchMaking() override
    {
        if (auto* lobby = LobbyManager::Instance())
            lobby->RejoinLastMatchMaking();
    }
};

// The friends manager answers the invitation panel's friends list, and tells it when the
// list changes for as long as it is the answer.
class FriendsInvitable final : public InvitableFriends {
public:
    // Both events are static, so the relay needs no FriendManager instance when it is set up.
    FriendsInvitable() : _relay(FriendManager::OnFriendsUpdated.Subscribe([] { InvitableFriends::OnFriendsUpdated.Raise(); })) {}

    std::vector<InvitableFriend> List() const override
    {
        std::vector<InvitableFriend> list;
        // Without a friends manager the list is empty. GameState is cast by its number, so
        // InvitableFriend::State has to keep the same numbering; a missing name becomes an empty
        // string.
        if (const auto* friends = FriendManager::Instance())
            for (const auto& known : friends->List())
                list.push_back({ known.PlId, known.Name.value_or(""), known.FbUid, known.AvatarId, known.Chips,
                    static_cast<InvitableFriend::State>(known.GameState) });
        return list;
    }

private:
    engine::Subscription _relay;
};

}

void AddTableToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<ActionDispatcher>();
        // The table scene will carry the timer; until it exists the timer lives here.
        auto* timer = systems.AddComponent<TurnController>();
        // AddTableScreen reads this timer back through GetTurnController to give it the seats.
        if (auto* game = GameManager::Instance())
            game->SetTurnController(timer);
        // The table's chat relay and emoji catalogue stand in the scene; the gift
        // catalogue listens for the authorize reply from the start.
        systems.AddComponent<ChatManager>();
        systems.AddComponent<EmojiManager>();
        GiftManager::Instance();
        systems.AddComponent<TutorialGame>();
    });
}

namespace {

constexpr float OwnSeatShift = 30;

// Moves an object of the table page just under the header, so that the header, its menu
// and the prompts stay above it.
void PutUnderHeader(engine::GameObject* object, const TableView& view)
{
    if (!view.tableHeader)
        return;
    const size_t header = view.tableHeader->Owner()->SiblingIndex();
    // Moving an object from below the header first shifts the header down by one, hence the two
    // cases. With the header at 5, an object at 2 goes to 4 and the header ends at 5 again; an
    // object at 8 goes to 5 and pushes the header to 6. Either way the object lands directly
    // beneath it.
    object->SetSiblingIndex(object->SiblingIndex() < header ? header - 1 : header);
}

// Above the seats and the action buttons, from the bottom up: the opponent's seat, whose
// invite button stays in reach while the waiting overlay dims the table; the shortcut
// buttons; the gifts' flights; the chat panel, which covers the shortcuts while it is open.
void AddSeatSocial(TableView& view, Avatar* own, Avatar* enemy)
{
    // Each PutUnderHeader call lands above the objects placed by earlier calls, so the order of
    // the calls is the stacking order. Swapping two of them changes what covers what.
    auto* root = view.Owner();
    // The seat's parent is moved, and only when it is a direct child of the page, because sibling
    // indices compare only under the same parent as the header.
    if (enemy)
        if (auto* seat = enemy->Owner()->Parent(); seat && seat->Parent() == root)
            PutUnderHeader(seat, view);
    const TableShortcuts shortcuts = BuildTableShortcuts(root);
    PutUnderHeader(shortcuts.challengeTracker->Owner(), view);
    PutUnderHeader(shortcuts.topRight->Owner(), view);
    auto* flights = engine::RectTransform::CreateObject("Gift Flights", root);
    flights->Stretch();
    GiftAnimationHandler::RegisterTemplates();
    auto* handler = flights->Owner()->AddComponent<GiftAnimationHandler>();
    handler->avatarBottom = own;
    handler->avatarTop = enemy;
    PutUnderHeader(flights->Owner(), view);
    PutUnderHeader(BuildTableChat(root)->Owner(), view);
}

}

TableView* AddTableScreen(ViewManager& navigator, engine::GameObject& pageCanvas, engine::GameObject& popupCanvas)
{
    engine::BuildScope scope;
    TablePageParts parts;
    // The world comes first: its root goes into the page's parts, and its deck and discard area
    // become aims for the tutorial at the end.
    TableWorld world = BuildTableWorld();
    const TableHand table = AddHandAndPiles(world);
    parts.world = world.root;
    // Slot 0 is the player's own seat and slot 1 the opponent's. A seat that is not built stays
    // null.
    Avatar* seats[2] {};
    // The lambda holds a reference to the local array, so it may only be called while this
    // function runs. BuildTableView has to call it before returning, since the seats are read
    // straight afterwards.
    parts.buildSeat = [&seats](engine::GameObject* parent, bool own) -> TableSeat* {
        // The player's seat, wider than the plate it stands in, keeps clear of the screen's edge.
        Avatar* seat = SeatBuilder::Build(parent, own, { 0.5f, 0.5f }, { own ? OwnSeatShift : 0.0f, 0 });
        seats[own ? 0 : 1] = seat;
        return seat;
    };
    auto* view = BuildTableView(&pageCanvas, parts);
    AddSeatSocial(*view, seats[0], seats[1]);
    // Without a game or a timer the seats are not handed over here, and nothing later in this
    // function makes up for it.
    if (auto* game = GameManager::Instance(); game && game->GetTurnController())
        game->GetTurnController()->SetAvatars(seats[0], seats[1]);
    AddEndingToTable(*view, world, table);
    navigator.AddView(view);
    navigator.AddView(BuildTutorialView(&popupCanvas, TutorialAimsOf(*view, world)));
    return view;
}

void InstallTableNeighbours()
{
    TableLobbySeam.Install(std::make_shared<LobbyTableAnswer>());
    InvitableFriendsSeam.Install(std::make_shared<FriendsInvitable>());
}

namespace {

// The gifts a sample table offers, drawn by the table's own pictures.
nlohmann::json SampleGifts()
{
    return nlohmann::json::parse(R"([
        {"id": 1, "name": "Rose", "sprite_name": "rose", "price": 50, "category": "flowers"},
        {"id": 2, "name": "Coffee", "sprite_name": "coffee", "price": 100, "category": "drinks"},
        {"id": 3, "name": "Cake", "sprite_name": "cake", "price": 250, "category": "food"},
        {"id": 4, "name": "Lucky Clover", "sprite_name": "clover", "price": 500, "category": "luck"},
        {"id": 5, "name": "Trophy", "sprite_name": "trophy", "price": 1000, "category": "prizes"},
        {"id": 6, "name": "Crown", "sprite_name": "crown", "price": 2500, "category": "prizes"}])");
}

// Who the sample invitation panel lists: players in the saloon and two friends, one of
// them at another table.
void FillSampleInvitations()
{
    using nlohmann::json;
    // Both friends are entered as online first, then the status updates refer to the same ids and
    // repeat the same chips, 48000 and 310000. Keep the two places in step when changing a sample
    // friend.
    if (auto* friends = FriendManager::Instance()) {
        json lists = { { "online", json::array() }, { "offline", json::array() } };
        for (const auto& [id, name, chips] : { std::tuple { 2001, "Beatrix", 48000 }, std::tuple { 2002, "Jonas", 310000 } })
            lists["online"].push_back(
                { { "pl_id", id }, { "name", name }, { "avatar_id", 0 }, { "chips", chips }, { "last_online_at", "2026-12-27 20:00:00.0" }, { "ig", 0 } });
        friends->Authorized(lists, json::array());
        friends->FriendStatusUpdated(2001, 1, 0, 48000, -1, 0);
        friends->FriendStatusUpdated(2002, 3, 2, 310000, 17, 2500);
    }
    json players = json::array();
    const char* names[] = { "Mabel", "Otto", "Jasper", "Imogen" };
    // The values follow the index: Mabel gets id 7000, avatar 2 and 12500 chips, Imogen id 7003,
    // avatar 5 and 50000.
    for (int i = 0; i < 4; ++i)
        players.push_back({ { "id", 7000 + i }, { "pos", 0 }, { "name", names[i] }, { "status", 1 }, { "avatar_id", i + 2 },
            { "rb", false }, { "chips", 12500 * (i + 1) } });
    // The players arrive as a lobby message through OnReadMessage, so the sample takes the
    // dispatcher's route instead of writing to the panel.
    if (auto* lobby = LobbyActionDispatcher::Instance())
        lobby->OnReadMessage({ { "_c", "lo_1" }, { "players", players } });
}

}

// Works on the live managers: it overwrites the user's id and name, seats the players, and opens
// the page last. The sample stays in place after the call.
bool ShowTableSample(ViewManager& navigator, ViewKey key)
{
    using nlohmann::json;
    auto* game = GameManager::Instance();
    auto* user = UserManager::Instance();
    auto* dispatcher = ActionDispatcher::Instance();
    const bool table = key == ViewKey::Table || key == ViewKey::Gifts || key == ViewKey::InvitePlayers;
    // A missing manager also gives false, before anything is changed. The caller then treats the
    // key as one without a sample and opens the bare screen.
    if (!table || !game || !user || !dispatcher)
        return false;
    // The invitation panel is opened from the empty seat of a player sitting alone.
    const bool alone = key == ViewKey::InvitePlayers;
    // The id and name match the player at position 0 below, so the profile and the seat describe
    // the same person.
    user->ProfileId = 1001;
    user->Username = "Guest 1001";
    json players = json::array({
        { { "id", 1001 }, { "pos", 0 }, { "name", "Guest 1001" }, { "points", 34 }, { "is_ready", true }, { "rb", false } },
    });
    if (!alone)
        players.push_back({ { "id", 9001 }, { "pos", 1 }, { "name", "Dealer Bot" }, { "points", 21 }, { "is_ready", true }, { "rb", true } });
    const json sample = { { "id", 1 }, { "cost", 2500 }, { "target_points", 100 }, { "point_gap_modifier_id", 1 },
        { "is_active", false }, { "ps", players } };
    // The table and the dealt hand both name modifier 1, so the modifiers are loaded before either
    // of them arrives.
    game->InitPointGapModifiers(PointGapModifier::FromJsonArray(
        json::parse(R"([{"id": 1, "max": 3, "leave": 2, "ranges": [0, 50, 100], "multipliers": [1, 2, 3]}])")));
    game->JoinedTable(TableData::FromJson(sample), Player::FromJsonArray(players), 0);
    // A hand is dealt only with an opponent present. The counts fit one pack: ten cards here, ten
    // for the opponent, the open card and a stack of 31 make 52. Card 40 is open, so it must not
    // appear in the hand as well.
    if (!alone)
        dispatcher->OnReadMessage({ { "_c", "g_1" }, { "open_card", 40 }, { "cur_pos", 0 },
            { "hand", json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51 }) }, { "cur_round", 3 }, { "point_gap_modifier_id", 1 },
            { "ps", players }, { "turn_seconds", 30 }, { "stack_size", 31 } });
    navigator.Show(ViewKey::Table);
    if (key == ViewKey::Gifts) {
        if (auto* gifts = GiftManager::Instance())
            gifts->Authorized(GiftData::FromJArray(SampleGifts()));
        // The panel takes the opponent as its argument, which exists because JoinedTable has
        // seated player 9001 by now. The catalogue is filled first, so the gifts are there when
        // the panel opens.
        navigator.Show(ViewKey::Gifts, game->Opponent());
    } else if (alone) {
        // Here the order is reversed: the panel is opened first, and the friends and lobby players
        // arrive while it is showing.
        navigator.Show(ViewKey::InvitePlayers);
        FillSampleInvitations();
    }
    return true;
}

void AddTableSocialScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildGiftView(&popupCanvas));
    navigator.AddView(BuildInvitePlayersView(&popupCanvas));
}

}
