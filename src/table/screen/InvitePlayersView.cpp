/*
 * Builds and runs a side panel with two invitation lists, one of saloon players and one of
 * friends. Starting or re-enabling the view leads to OnScene, which slides the panel in, begins a
 * repeating request for players and fills the friends. Players arrive through a dispatcher event;
 * FillData sorts them and reloads the scroller, and GetCellView then binds each visible row
 * through SetData. A tap on a row's button shrinks the row first and sends the invitation
 * afterwards. Both lists consult the invited ids taken from GameManager, whose invites are reset
 * when fetching starts and when the view is disabled.
 */
#include "table/screen/InvitePlayersView.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyActionDispatcher.h"
#include "net/LobbyServices.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"
#include "ui/FacebookImageLoader.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"

#include <algorithm>

namespace qb {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr float PanelWidth = 640;
constexpr float RowWidth = 560;
// Both lists use this height, so the 440 high saloon list shows about four and a half rows at once
// (440 / 96 = 4.58).
constexpr float RowHeight = 96;
constexpr float ShrinkSeconds = 0.25f;
constexpr Color RowColour { 0.18f, 0.22f, 0.28f, 1 };
constexpr Color PanelColour { 0.1f, 0.13f, 0.17f, 1 };
constexpr Color Gold { 0.98f, 0.82f, 0.35f, 1 };
constexpr Color Muted { 0.7f, 0.74f, 0.78f, 1 };

// With no user instance the answer is false, so the admin extras, a star before some names and the
// player count in the title, stay hidden.
bool IsAdmin()
{
    const auto* user = UserManager::Instance();
    return user && user->IsAdmin;
}

// The row's picture, name, chips and invite button; returns the row's root.
engine::GameObject* BuildRow(const std::string& name, engine::GameObject* container, float height)
{
    // Only the plate and the picture are made here; FillRow adds the labels and the button. The
    // plate is 12 units shorter than the row, so a 96 high row gets an 84 high plate and
    // neighbouring plates do not touch.
    auto* rect = engine::RectTransform::CreateObject(name, container);
    rect->SetSizeDelta({ RowWidth, height });
    auto* plate = WidgetFactory::Panel("Plate", rect->Owner(), Centre, { 0, 0 }, { RowWidth, height - 12 }, RowColour);
    plate->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* picture = engine::RectTransform::CreateObject("Picture", rect->Owner());
    picture->Place({ 0, 0.5f }, { 50, 0 }, { 72, 72 });
    picture->Owner()->AddComponent<engine::Image>()->SetRaycastTarget(false);
    return rect->Owner();
}

// Serves both row types because they name these fields alike. The picture is looked up by the name
// BuildRow gave it, so the two names must change together.
template <class Item>
void FillRow(Item* item, engine::GameObject* row)
{
    item->facebookImageLoader = row->Find("Picture")->AddComponent<FacebookImageLoader>();
    item->textPlayerName = WidgetFactory::Label("Name", row, { 0, 0.5f }, { 250, 18 }, { 280, 40 }, "", 30, TextAnchor::MiddleLeft,
        Color::White());
    item->textPlayerName->SetWrap(false);
    item->textChips = WidgetFactory::Label("Chips", row, { 0, 0.5f }, { 250, -22 }, { 280, 36 }, "0", 26, TextAnchor::MiddleLeft, Gold);
    item->buttonInvite = WidgetFactory::LabelledButton("Invite", row, { 1, 0.5f }, { -80, 0 }, { 130, 60 }, "Invite",
        WidgetFactory::Palette::Accept);
}

// Leaves the row at scale zero; GetCellView restores the scale when the list next hands the row
// out.
engine::Task<> ShrinkAway(engine::GameObject* row)
{
    auto* rect = engine::RectTransform::Of(row);
    co_await UiTweens::Scale(rect, 0, ShrinkSeconds).SetEase(engine::Ease::OutSine);
}

}

// ---------------------------------------------------------------- rows

InvitablePlayerItem* InvitablePlayerItem::Create(engine::GameObject* container, float height)
{
    // The row wakes once its references are set.
    engine::BuildScope scope;
    auto* row = BuildRow("Invitable Player", container, height);
    auto* item = row->AddComponent<InvitablePlayerItem>();
    FillRow(item, row);
    return item;
}

void InvitablePlayerItem::OnEnable()
{
    if (buttonInvite)
        _click = buttonInvite->OnClick.Subscribe([this] { engine::FireAndForget(OnClickInvite(), "InvitablePlayerItem"); });
}

// The player is copied because the pointer leads into the controller's vector, which the next
// FillData replaces. A null player gives a blank row with a disabled button; GetCellView passes
// null for an index outside the data.
void InvitablePlayerItem::SetData(const Player* player, bool invited)
{
    _player = player ? std::optional<Player>(*player) : std::nullopt;
    if (!player) {
        textPlayerName->SetText("");
        textChips->SetText("0");
        facebookImageLoader->Reset();
        buttonInvite->SetInteractable(false);
        return;
    }
    // For an admin, a player with IsB set shows as "*Name"; everyone else sees "Name".
    textPlayerName->SetText((IsAdmin() && player->IsB ? "*" : "") + player->Name);
    textChips->SetText(Helpers::ToCurrency(player->Chips));
    facebookImageLoader->Load(player->FbUid.value_or(""), player->AvatarId);
    buttonInvite->SetInteractable(!invited);
}

engine::Task<> InvitablePlayerItem::OnClickInvite()
{
    if (!_player) {
        engine::Debug::LogError("Player is null at invite player");
        co_return;
    }
    // The list may bind this row to another player during the quarter second of shrinking, so the
    // id is taken before the wait. Nothing after the wait touches the row.
    const int playerId = _player->Id;
    co_await ShrinkAway(Owner());
    TableServices::InvitePlayer(playerId);
}

InvitableFriendItem* InvitableFriendItem::Create(engine::GameObject* container, float height)
{
    // The scope opens before the component is added, since OnEnable subscribes the button only if
    // buttonInvite is already set; a row woken earlier would not react to taps.
    engine::BuildScope scope;
    auto* row = BuildRow("Invitable Friend", container, height);
    auto* item = row->AddComponent<InvitableFriendItem>();
    FillRow(item, row);
    // The label takes the same place as the invite button, so "Offline" and "Playing" appear where
    // the button is hidden.
    item->textStatus = WidgetFactory::Label("Status", row, { 1, 0.5f }, { -80, 0 }, { 130, 40 }, "", 26, TextAnchor::MiddleCenter, Muted);
    return item;
}

void InvitableFriendItem::OnEnable()
{
    if (buttonInvite)
        _click = buttonInvite->OnClick.Subscribe([this] { engine::FireAndForget(OnClickInvite(), "InvitableFriendItem"); });
}

void InvitableFriendItem::SetData(const InvitableFriend* friendData, bool invited)
{
    _friendData = friendData ? std::optional<InvitableFriend>(*friendData) : std::nullopt;
    if (!friendData) {
        textPlayerName->SetText("");
        textChips->SetText("0");
        facebookImageLoader->Reset();
        buttonInvite->SetInteractable(false);
        return;
    }
    textPlayerName->SetText(friendData->Name);
    textChips->SetText(Helpers::ToCurrency(friendData->Chips));
    facebookImageLoader->Load(friendData->FbUid.value_or(""), friendData->AvatarId);
    // Two separate conditions: the friend's state decides whether the button is there at all, and
    // an earlier invitation only greys it out.
    Helpers::SetActive(buttonInvite, friendData->CanBeInvited());
    buttonInvite->SetInteractable(!invited);
    if (friendData->GameState == InvitableFriend::State::Offline)
        textStatus->SetText("Offline");
    else if (friendData->GameState == InvitableFriend::State::Playing)
        textStatus->SetText("Playing");
}

engine::Task<> InvitableFriendItem::OnClickInvite()
{
    if (!_friendData) {
        engine::Debug::LogError("FriendData is null at invite player");
        co_return;
    }
    // Taken before the wait, as SetData may replace _friendData while the row shrinks.
    const int playerId = _friendData->PlId;
    co_await ShrinkAway(Owner());
    TableServices::InvitePlayer(playerId);
}

// ---------------------------------------------------------------- lists

template <class Row, class Cell>
void InviteScrollerController<Row, Cell>::FillData(std::vector<Row> rows, const std::set<int>* invitedPlIds)
{
    // The rows and the invited ids must both be in place before ReloadData, because the scroller
    // reads them back through this delegate.
    _data = std::move(rows);
    _invitedPlIds = invitedPlIds;
    using Controller = std::conditional_t<std::is_same_v<Row, Player>, InvitePlayersScrollerController, InviteFriendsScrollerController>;
    // The comparator is picked at compile time from the row type, as this base class has none of
    // its own; a third row type would need its own choice here.
    std::sort(_data.begin(), _data.end(), [invitedPlIds](const Row& a, const Row& b) { return Controller::SortUninvited(a, b, invitedPlIds); });
    if (!scroller)
        return;
    scroller->SetDelegate(this);
    scroller->ReloadData();
}

template <class Row, class Cell>
void InviteScrollerController<Row, Cell>::Reset()
{
    _data.clear();
    if (scroller)
        scroller->ReloadData();
}

// Fetches a row by the cell type's identifier, passing a factory that can create one, then binds
// it to the data. The result is null if the list returns a cell of another type.
template <class Row, class Cell>
engine::ListCellView* InviteScrollerController<Row, Cell>::GetCellView(engine::ListScroller& list, int dataIndex, int)
{
    const float height = _cellSize;
    auto* cell = dynamic_cast<Cell*>(
        list.GetCellView(Cell::Identifier, [height](engine::GameObject* container) { return Cell::Create(container, height); }));
    if (!cell)
        return nullptr;
    // A row that was tapped is still at scale zero from ShrinkAway and would stay invisible under
    // its new data.
    engine::RectTransform::Of(cell->Owner())->SetLocalScale({ 1, 1, 1 });
    const Row* row = dataIndex >= 0 && dataIndex < static_cast<int>(_data.size()) ? &_data[static_cast<size_t>(dataIndex)] : nullptr;
    int id = 0;
    if constexpr (std::is_same_v<Row, Player>)
        id = row ? row->Id : 0;
    else
        id = row ? row->PlId : 0;
    cell->SetData(row, row && Invited(id));
    return cell;
}

template <class Row, class Cell>
void InviteScrollerController<Row, Cell>::OnDestroy()
{
    // Withdraws only its own registration, so a delegate set later by someone else stays in place
    // and the scroller keeps no pointer to this destroyed component.
    if (scroller && scroller->Delegate() == this)
        scroller->SetDelegate(nullptr);
}

// The member templates are defined in this source file, so code elsewhere can link only against
// the row types instantiated here.
template class InviteScrollerController<Player, InvitablePlayerItem>;
template class InviteScrollerController<InvitableFriend, InvitableFriendItem>;

// Example: with id 7 invited, player 3 named "Z" comes before player 7 named "A". Names count only
// when the invited state and IsB are equal for both.
bool InvitePlayersScrollerController::SortUninvited(const Player& a, const Player& b, const std::set<int>* invited)
{
    if (invited) {
        const bool aInvited = invited->contains(a.Id), bInvited = invited->contains(b.Id);
        // If exactly one is invited, a goes first just when b is that one. Equal pairs fall
        // through to the next key, which keeps the strict ordering std::sort requires.
        if (aInvited != bInvited)
            return bInvited;
    }
    if (a.IsB != b.IsB)
        return b.IsB;
    return a.Name < b.Name;
}

bool InviteFriendsScrollerController::SortUninvited(const InvitableFriend& a, const InvitableFriend& b, const std::set<int>* invited)
{
    if (invited) {
        const bool aInvited = invited->contains(a.PlId), bInvited = invited->contains(b.PlId);
        if (aInvited != bInvited)
            return bInvited;
    }
    return a.Name < b.Name;
}

// ---------------------------------------------------------------- panel

void InvitePlayersView::Start()
{
    if (_contentTransform) {
        // The laid-out position is the shown one, and the hidden one lies one content width to the
        // right: a 640 wide panel resting at x = 0 hides at x = 640. Both must be known before
        // OnScene, whose animation starts from the hidden position.
        _initialTransformPosition = _contentTransform->LocalPosition();
        const float width = innerContent ? innerContent->Size().x : _contentTransform->Size().x;
        _hiddenTransformPosition = _initialTransformPosition + engine::Vector3(width, 0, 0);
    }
    SetIsStarted(true);
    OnScene();
}

void InvitePlayersView::OnEnable()
{
    if (_buttonClose)
        _subscriptions += _buttonClose->OnClick.Subscribe([this] { OnClickClose(); });
    if (_buttonModalClose)
        _subscriptions += _buttonModalClose->OnClick.Subscribe([this] { OnClickClose(); });
    _subscriptions += LobbyActionDispatcher::WhenPlayersInSaloonFetched.Subscribe(
        [this](const std::vector<Player>& players) { WhenPlayersInSaloonFetched(players); });
    _subscriptions += GameManager::OnInvitedPlayersUpdated.Subscribe([this] { OnInvitedPlayersUpdated(); });
    _subscriptions += GameManager::OnPlayersUpdated.Subscribe([this](bool) { OnPlayersUpdated(); });
    _subscriptions += InvitableFriends::OnFriendsUpdated.Subscribe([this] { FillFriends(); });
    // Before Start has run the two slide positions are not yet measured, so the first showing is
    // left to Start and only later enables begin it here.
    if (IsStarted())
        OnScene();
}

void InvitePlayersView::OnDisable()
{
    CancelFetchingPlayers();
    if (auto* game = GameManager::Instance())
        game->ResetPlayerInvites();
    _subscriptions.Reset();
}

void InvitePlayersView::OnScene()
{
    // Fetching starts before the friends are filled because it resets the player invites, and
    // FillFriends sorts by the invited ids.
    AnimateShow();
    StartFetchingPlayers();
    FillFriends();
}

void InvitePlayersView::ResetAnimation()
{
    _isHiding = false;
    if (_background) {
        // Running tweens are stopped before the values are set, otherwise they would go on and
        // overwrite them.
        UiTweens::Stop(_background);
        _background->SetAlpha(0);
    }
    if (_contentTransform) {
        UiTweens::Stop(_contentTransform);
        _contentTransform->SetLocalPosition(_hiddenTransformPosition);
    }
}

void InvitePlayersView::AnimateShow()
{
    ResetAnimation();
    auto sequence = engine::Sequence::Create();
    // Both tweens are inserted at time 0, so the fade and the slide run side by side for half a
    // second.
    if (_background)
        sequence.Insert(0, UiTweens::Fade(_background, 1, SlideSeconds).SetEase(engine::Ease::OutQuad));
    if (_contentTransform)
        sequence.Insert(0, UiTweens::MoveLocal(_contentTransform, _initialTransformPosition, SlideSeconds).SetEase(engine::Ease::OutQuint));
    sequence.OnComplete([this] { _isHiding = false; }).SetLink(this);
}

// Slides the panel out and then hides the view. A close tap and a player update can both ask for
// this, so a call made while hiding returns at once. Fetching stops at the start of the slide, not
// at its end.
engine::Task<> InvitePlayersView::AnimateHide()
{
    if (_isHiding)
        co_return;
    _isHiding = true;
    CancelFetchingPlayers();
    // The view may be destroyed during the slide; the handle tells this after the wait, before any
    // member is touched.
    engine::Handle<InvitePlayersView> self(this);
    auto sequence = engine::Sequence::Create();
    if (_contentTransform)
        sequence.Insert(0, UiTweens::MoveLocal(_contentTransform, _hiddenTransformPosition, SlideSeconds).SetEase(engine::Ease::InQuint));
    if (_background)
        sequence.Insert(0, UiTweens::Fade(_background, 0, SlideSeconds).SetEase(engine::Ease::InQuad));
    co_await sequence;
    if (!self)
        co_return;
    _isHiding = false;
    Hide();
}

void InvitePlayersView::OnClickClose() { engine::FireAndForget(AnimateHide(), "InvitePlayersView.AnimateHide"); }

void InvitePlayersView::StartFetchingPlayers()
{
    // Ends an earlier loop first, so that two loops never poll side by side under this view.
    CancelFetchingPlayers();
    _hideCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
    _isFetchingPlayers = true;
    if (auto* game = GameManager::Instance())
        game->ResetPlayerInvites();
    engine::FireAndForget(GetPlayersInSaloon(_hideCancellationTokenSource->Token()), "InvitePlayersView.GetPlayersInSaloon");
}

void InvitePlayersView::CancelFetchingPlayers()
{
    // Can be called repeatedly: with no source left it only clears the flag. Hiding, disabling and
    // restarting all pass through here.
    _isFetchingPlayers = false;
    if (!_hideCancellationTokenSource)
        return;
    _hideCancellationTokenSource->Cancel();
    _hideCancellationTokenSource->Dispose();
    _hideCancellationTokenSource.reset();
}

// Asks at once and then every 10 seconds until cancelled. The token is held by value, so the loop
// can still see the cancellation after the view has dropped its source. Cancelling during the
// delay arrives as an exception, which is the normal way out.
engine::Task<> InvitePlayersView::GetPlayersInSaloon(engine::CancellationToken token)
{
    try {
        while (!token.IsCancellationRequested()) {
            LobbyServices::GetPlayersInSaloon();
            co_await engine::Delay(DelayFetchPlayers, token);
        }
    } catch (const engine::OperationCanceled&) {
        engine::Debug::Log("OperationCanceledException at GetPlayersInSaloon");
    }
}

void InvitePlayersView::FillFriends()
{
    if (!inviteFriendsScrollerController)
        return;
    auto* game = GameManager::Instance();
    // Without a game the null set makes every friend count as uninvited, and the order is by name
    // alone.
    inviteFriendsScrollerController->FillData(InvitableFriendsSeam->List(), game ? &game->SetInvitedPlIds() : nullptr);
}

void InvitePlayersView::WhenPlayersInSaloonFetched(const std::vector<Player>& players)
{
    // Kept so that OnInvitedPlayersUpdated can sort and mark the same players again without
    // waiting for the next fetch.
    _players = players;
    auto* game = GameManager::Instance();
    if (invitePlayersScrollerController)
        invitePlayersScrollerController->FillData(players, game ? &game->SetInvitedPlIds() : nullptr);
    // With 12 players an admin reads "Saloon (12)".
    if (textSaloonName)
        textSaloonName->SetText(IsAdmin() ? "Saloon (" + std::to_string(players.size()) + ")" : "Saloon");
}

void InvitePlayersView::OnInvitedPlayersUpdated()
{
    auto* game = GameManager::Instance();
    // _players is empty until the first answer arrives; an answer with no players still counts as
    // one and fills an empty list.
    if (_players && invitePlayersScrollerController)
        invitePlayersScrollerController->FillData(*_players, game ? &game->SetInvitedPlIds() : nullptr);
}

void InvitePlayersView::OnPlayersUpdated()
{
    auto* game = GameManager::Instance();
    // Without a game the panel stays open; it closes only when a game exists and no longer waits
    // for players.
    if (game && !game->IsWaitingForPlayers())
        engine::FireAndForget(AnimateHide(), "InvitePlayersView.AnimateHide");
}

// ---------------------------------------------------------------- layout

namespace {

// Makes a title with a clipped, vertically scrolling list below it. titleLabel may be null when
// the caller has no need to change the title later.
template <class Controller>
Controller* BuildList(engine::GameObject* parent, const std::string& title, Vector2 position, float height, engine::Text** titleLabel)
{
    auto* label = WidgetFactory::Label(title + " Title", parent, { 0.5f, 1 }, position, { RowWidth, 50 }, title, 34, TextAnchor::MiddleLeft,
        Color::White());
    if (titleLabel)
        *titleLabel = label;
    auto* list = engine::RectTransform::CreateObject(title + " List", parent);
    // Half the height is subtracted to place the list by its middle: the saloon list goes to -130
    // - 40 - 220 = -390, the friends list to -640 - 40 - 195 = -875.
    list->Place({ 0.5f, 1 }, { position.x, position.y - 40 - height / 2 }, { RowWidth, height });
    list->Owner()->AddComponent<engine::RectMask2D>();
    list->Owner()->AddComponent<engine::ScrollRect>()->SetHorizontal(false);
    auto* scroller = list->Owner()->AddComponent<engine::ListScroller>();
    auto* controller = list->Owner()->AddComponent<Controller>();
    controller->scroller = scroller;
    controller->_cellSize = RowHeight;
    return controller;
}

}

InvitePlayersView* BuildInvitePlayersView(engine::GameObject* canvas)
{
    auto* root = WidgetFactory::ScreenRoot("Invite Players", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    // The whole backdrop acts as a second close button.
    auto* modal = backdrop->Owner()->AddComponent<engine::Button>();
    auto* panel = engine::RectTransform::CreateObject("Panel", root);
    // Pinned to the right edge and stretched over the full height, so the zero in the size below
    // means no difference from the parent's height. The slide to the right in Start relies on this
    // side.
    panel->SetAnchors({ 1, 0 }, { 1, 1 });
    panel->SetPivot({ 1, 0.5f });
    panel->SetSizeDelta({ PanelWidth, 0 });
    panel->Owner()->AddComponent<engine::Image>()->SetColor(PanelColour);
    WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -56 }, { PanelWidth - 40, 70 }, "Invite to the Table", 44,
        TextAnchor::MiddleCenter, Color::White());
    auto* close = WidgetFactory::LabelledButton("Close", panel->Owner(), { 1, 1 }, { -50, -56 }, { 64, 64 }, "X",
        WidgetFactory::Palette::Decline);

    auto* view = root->AddComponent<InvitePlayersView>();
    view->SetKey(ViewKey::InvitePlayers);
    view->_buttonClose = close;
    view->_buttonModalClose = modal;
    view->_contentTransform = panel;
    view->_background = WidgetFactory::FadeGroup(backdrop->Owner());
    view->innerContent = panel;
    view->invitePlayersScrollerController = BuildList<InvitePlayersScrollerController>(panel->Owner(), "Saloon", { 0, -130 }, 440,
        &view->textSaloonName);
    view->inviteFriendsScrollerController = BuildList<InviteFriendsScrollerController>(panel->Owner(), "Friends", { 0, -640 }, 390, nullptr);
    return view;
}

}
