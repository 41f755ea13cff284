/*
 * Builds the tabbed friends screen and the friend request banner in code, and keeps their rows in
 * step with the social cache. The Build functions create the widgets and hand their pointers to
 * the components, which then subscribe to buttons, search fields and the events of FriendManager.
 * When an event or a search edit arrives, a tab destroys its rows and builds them anew from the
 * cache, so a row is never patched in place by its tab. Clicks go the other way, as calls to
 * UserServices. Widget pointers have to be assigned before a component subscribes or fills,
 * because a null one is skipped silently.
 */
#include "progression/FriendScreens.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyManager.h"
#include "net/UserServices.h"
#include "progression/FriendManager.h"
#include "progression/SocialFrame.h"
#include "ui/BadgeNotification.h"
#include "ui/FacebookImageLoader.h"
#include "ui/TabGroup.h"
#include "ui/ViewManager.h"
#include "ui/WidgetKit.h"

#include <algorithm>
#include <cctype>

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

// Row height plus gap is the step between rows, 110 + 10 = 120. BuildRow places by it and FitRows
// sizes by it, so both must use the same two values.
constexpr Vector2 RowSize { 1080, 110 };
constexpr float RowGap = 10;

// Lowers byte by byte, so it suits plain ASCII letters; under the default C locale the bytes of
// accented UTF-8 letters stay as they are and match only in the same case. The cast to unsigned
// char matters because tolower is undefined for negative values other than EOF.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Places a row by its index alone, hanging from the container's top edge: index 0 sits at y 0 and
// index 2 at -240. It returns the bare component, and the caller adds the widgets, assigns them to
// the row and only then fills it.
template <class Row>
Row* BuildRow(engine::RectTransform* container, size_t index, const std::string& name)
{
    auto* row = W::FramedPanel(name, container->Owner(), { 0.5f, 1 }, { 0, 0 }, RowSize, P::FeltDark, P::WoodLight, 3);
    row->SetPivot({ 0.5f, 1 });
    row->SetAnchoredPosition({ 0, -float(index) * (RowSize.y + RowGap) });
    return row->Owner()->AddComponent<Row>();
}

engine::InputField* BuildSearch(engine::GameObject* parent)
{
    auto* field = W::FramedPanel("Search", parent, { 0.5f, 1 }, { 0, -40 }, { 600, 60 }, P::Cream, P::Gold, 2);
    auto* input = field->Owner()->AddComponent<engine::InputField>();
    auto* text = W::Label("Text", field->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 560, 50 }, "", 26, P::Ink, engine::TextAnchor::MiddleLeft);
    input->SetTextComponent(text);
    auto* hint = W::Label("Placeholder", field->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 560, 50 }, "Search by name", 26, P::Muted,
        engine::TextAnchor::MiddleLeft);
    input->SetPlaceholder(hint);
    return input;
}

engine::RectTransform* BuildPage(engine::GameObject* parent, const std::string& name)
{
    // The page is 20 wider than a row, 1100 against 1080, which leaves 10 on either side of the
    // centred rows.
    auto* page = W::Rect(name, parent, { 0.5f, 0 }, { 0, 340 }, { RowSize.x + 20, 620 });
    return page;
}

// The rows' container, inside a clipped viewport that scrolls it when the rows outgrow the page.
engine::RectTransform* BuildList(engine::RectTransform* page, float top)
{
    auto* viewport = engine::RectTransform::CreateObject("ListViewport", page);
    viewport->SetAnchors({ 0, 0 }, { 1, 1 });
    // The anchors stretch over the page, so the size is an offset from it. Taking off top and
    // moving down by half of it leaves the whole gap above the list: on a 620 high page with top
    // 90, the viewport is 530 high, sits 45 lower and still ends at the page's bottom.
    viewport->SetSizeDelta({ 0, -top });
    viewport->SetAnchoredPosition({ 0, -top / 2 });
    viewport->Owner()->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->Owner()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    auto* list = engine::RectTransform::CreateObject("List", viewport);
    // Anchored and pivoted at the top edge, so when FitRows changes the height the list grows
    // downwards and the first row stays where it is.
    list->SetAnchors({ 0, 1 }, { 1, 1 });
    list->SetPivot({ 0.5f, 1 });
    list->SetSizeDelta({ 0, 0 });
    list->SetAnchoredPosition({ 0, 0 });
    scroll->SetContent(list);
    return list;
}

// The container grows to hold its rows, so the viewport can scroll through all of them.
void FitRows(engine::RectTransform* container, size_t rows)
{
    // The zero width keeps the list as wide as the viewport. Five rows give a height of 600, which
    // is more than a 530 high viewport, so they scroll. Resetting the position brings the view
    // back to the first row after each rebuild, since the old offset may lie beyond a shorter
    // list.
    container->SetSizeDelta({ 0, float(rows) * (RowSize.y + RowGap) });
    container->SetAnchoredPosition({ 0, 0 });
}

engine::Text* BuildEmptyText(engine::RectTransform* page, const std::string& text)
{
    auto* label = W::Label("Empty", page->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 900, 80 }, text, 30, P::Muted);
    label->SetWrap(true);
    return label;
}

void SendProfileRequest(int32_t playerId) { UserServices::GetProfile(playerId); }

}

// Layers a frame, a "?" and an image, in that order. The image starts fully transparent, so the
// "?" shows through it until the image is made visible, and it takes no raycasts, so it cannot
// catch clicks. It is 6 smaller than the frame, 80 for a size of 86, which leaves a rim of 3 on
// each side.
FacebookImageLoader* BuildPlayerPicture(engine::GameObject* parent, Vector2 anchor, Vector2 position, float size)
{
    auto* frame = W::FramedPanel("Picture", parent, anchor, position, { size, size }, P::WoodLight, P::Gold, 3);
    W::Label("Initial", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { size, size }, "?", size * 0.5f, P::Gold);
    auto* picture = W::Rect("Image", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { size - 6, size - 6 });
    W::Fill(picture, { 1, 1, 1, 0 })->SetRaycastTarget(false);
    return picture->Owner()->AddComponent<FacebookImageLoader>();
}

// ---------------------------------------------------------------- friend rows

std::string FriendItem::StatusText(const FriendData& data)
{
    // The order of the checks decides the text: offline comes before everything, then a table,
    // then a saloon. An online friend with table 7 in saloon 2 is "Playing", and the saloon is not
    // looked up.
    if (!data.IsOnline())
        return "Last seen: " + data.TimeAgo();
    if (data.TableId > 0)
        return "Playing";
    // With no lobby manager, or no saloon found for the id, this falls through to the lobby text.
    if (auto* lobby = LobbyManager::Instance())
        if (auto saloon = lobby->GetSaloonById(data.SaloonId))
            return "In " + saloon->Name;
    return "In Lobby";
}

void FriendItem::Fill(const FriendData& data)
{
    // The row keeps its own copy, since the click handler needs the id long after the list it was
    // built from is gone.
    _data = data;
    if (_playerName)
        _playerName->SetText(data.Name.value_or(""));
    if (_playerChips)
        _playerChips->SetText(Helpers::ToCurrency(data.Chips));
    if (_playerLastOnline) {
        _playerLastOnline->SetText(StatusText(data));
        _playerLastOnline->SetColor(data.IsOnline() ? OnlineColor : engine::Color { 1, 1, 1, 1 });
    }
    if (facebookImageLoader)
        facebookImageLoader->Load(data.FbUid.value_or(""), data.AvatarId);
}

void FriendItem::WhenEnabled()
{
    // The button is looked at only at this moment, so it has to be assigned before the row is
    // enabled; otherwise the row would show a button that does nothing.
    if (buttonProfile)
        _listeners += buttonProfile->OnClick.Subscribe([this] {
            if (_data)
                SendProfileRequest(_data->PlId);
        });
}

void FriendListView::WhenEnabled()
{
    if (_inputFieldSearch)
        _listeners += _inputFieldSearch->OnValueChanged.Subscribe([this](const std::string& text) {
            _searchText = text;
            ListFriends();
        });
    _listeners += FriendManager::OnFriendsUpdated.Subscribe([this] {
        // Fresh friend data drops the current search and shows the full list. The field is cleared
        // without notifying, because a change event would run ListFriends a second time.
        _searchText.clear();
        if (_inputFieldSearch)
            _inputFieldSearch->SetTextWithoutNotify("");
        ListFriends();
    });
}

// Collects the matching friends first and then rebuilds all rows, so an error while matching still
// leaves a usable list. The search ignores ASCII case and finds the text anywhere in the name:
// "AN" matches both "Dana" and "Andy". An empty search matches everyone, including friends with no
// name, whose row gets a blank label.
void FriendListView::ListFriends()
{
    auto* friends = FriendManager::Instance();
    if (!friends || !_friendItemsContainer)
        return;
    std::vector<FriendData> shown;
    const std::string wanted = Lowered(_searchText);
    try {
        for (const auto& data : friends->List()) {
            // An empty name cannot be dereferenced for matching, so the search ends here, is
            // logged, and the matches found before this friend are still shown.
            if (!wanted.empty() && !data.Name)
                throw std::invalid_argument("friend " + std::to_string(data.PlId) + " has no name");
            if (wanted.empty() || Lowered(*data.Name).find(wanted) != std::string::npos)
                shown.push_back(data);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "FriendListView");
    }
    Helpers::DestroyChildren(_friendItemsContainer);
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::BuildScope scope;
        auto* row = BuildRow<FriendItem>(_friendItemsContainer, i, "Friend " + std::to_string(shown[i].PlId));
        auto* owner = row->Owner();
        row->facebookImageLoader = BuildPlayerPicture(owner, { 0, 0.5f }, { 60, 0 }, 86);
        row->_playerName = W::Label("Name", owner, { 0, 0.5f }, { 330, 18 }, { 420, 40 }, "", 30, P::Cream, engine::TextAnchor::MiddleLeft);
        row->_playerLastOnline = W::Label("Status", owner, { 0, 0.5f }, { 330, -22 }, { 420, 32 }, "", 22, P::Cream,
            engine::TextAnchor::MiddleLeft);
        W::Coin("ChipIcon", owner, { 1, 0.5f }, { -420, 0 }, 40, P::Gold, "$");
        row->_playerChips = W::Label("Chips", owner, { 1, 0.5f }, { -300, 0 }, { 200, 40 }, "", 28, P::Gold, engine::TextAnchor::MiddleLeft);
        // Fill comes after all the pointers are set, because it passes over the ones that are
        // still null.
        row->buttonProfile = W::Button("Profile", owner, { 1, 0.5f }, { -90, 0 }, { 140, 60 }, "PROFILE", P::FeltLight, 22);
        row->Fill(shown[i]);
    }
    FitRows(_friendItemsContainer, shown.size());
    if (textNoFriends) {
        Helpers::SetActive(textNoFriends, shown.empty());
        // An empty list has two causes, and the text tells them apart: no friends at all, or none
        // that match the search as typed. The original spelling is shown, not the lowered one.
        textNoFriends->SetText(_searchText.empty() ? "You have no friends in Quillbrook."
                                                   : "There are no friends matching '" + _searchText + "'");
    }
}

// ---------------------------------------------------------------- requests

void FriendRequestItem::SetRequest(const FriendRequestData& request)
{
    _request = request;
    Fill();
}

void FriendRequestItem::Fill()
{
    if (!_request)
        return;
    if (textName)
        textName->SetText(_request->FromName.value_or(""));
    if (facebookImageLoader)
        facebookImageLoader->Load(_request->FromFbUid.value_or(""), _request->FromAvatarId);
}

void FriendRequestItem::OnEnable()
{
    // Both handlers read _request when clicked instead of capturing an id, so after another
    // SetRequest they answer the request the row shows then. They do not remove the row; it goes
    // when the requests event makes the tab list again.
    if (buttonConfirm)
        _listeners += buttonConfirm->OnClick.Subscribe([this] {
            if (_request)
                UserServices::ConfirmFriendRequest(_request->RequestId);
        });
    if (buttonDeny)
        _listeners += buttonDeny->OnClick.Subscribe([this] {
            if (_request)
                UserServices::DenyFriendRequest(_request->RequestId);
        });
}

void FriendRequestsTab::WhenEnabled()
{
    _listener = FriendManager::OnFriendRequestsUpdated.Subscribe([this] { List(); });
}

void FriendRequestsTab::List()
{
    auto* friends = FriendManager::Instance();
    if (!friends || !content)
        return;
    Helpers::DestroyChildren(content);
    // This is a reference to the manager's own list, not a copy, so nothing in the loop may change
    // the requests. Each row takes its own copy through SetRequest.
    const auto& requests = friends->FriendRequests();
    for (size_t i = 0; i < requests.size(); ++i) {
        engine::BuildScope scope;
        auto* row = BuildRow<FriendRequestItem>(content, i, "Request " + std::to_string(requests[i].RequestId));
        auto* owner = row->Owner();
        row->facebookImageLoader = BuildPlayerPicture(owner, { 0, 0.5f }, { 60, 0 }, 86);
        row->textName = W::Label("Name", owner, { 0, 0.5f }, { 330, 0 }, { 420, 44 }, "", 30, P::Cream, engine::TextAnchor::MiddleLeft);
        row->buttonConfirm = W::Button("Confirm", owner, { 1, 0.5f }, { -250, 0 }, { 160, 64 }, "CONFIRM", P::Play, 24);
        row->buttonDeny = W::Button("Deny", owner, { 1, 0.5f }, { -80, 0 }, { 140, 64 }, "DENY", P::Red, 24);
        row->SetRequest(requests[i]);
    }
    FitRows(content, requests.size());
    if (textNoRequests)
        Helpers::SetActive(textNoRequests, requests.empty());
}

void FriendRequestNotification::Count()
{
    auto* friends = FriendManager::Instance();
    if (badgeNotification && friends)
        badgeNotification->SetCount(friends->FriendRequestCount());
}

void FriendRequestNotification::WhenEnabled()
{
    _listener = FriendManager::OnFriendRequestsUpdated.Subscribe([this] { Count(); });
}

void FriendRequestNotification::WhenAddedToScene()
{
    // The cached count is shown at once, then an authorized user also asks for the current
    // requests. The badge counts again whenever the requests event fires.
    Count();
    auto* user = UserManager::Instance();
    if (user && user->IsAuthorized)
        UserServices::GetFriendRequests();
}

// ---------------------------------------------------------------- recently played

void RecentlyPlayedPlayerItem::Fill(const RecentlyPlayedPlayerData& data)
{
    _data = data;
    if (textPlayerName)
        textPlayerName->SetText(data.Name);
    if (textPlayedAt)
        textPlayedAt->SetText(data.TimeAgo());
    if (imageLoader)
        imageLoader->Load(data.FbUid.value_or(""), data.AvatarId);
    auto* friends = FriendManager::Instance();
    // The add button is shown only for someone known to be neither the player nor a friend;
    // without a manager that cannot be told, so it stays hidden. A player already asked keeps the
    // button, but it is disabled.
    const bool offered = !data.Self() && friends && !friends->IsFriend(data.PlId);
    Helpers::SetActive(btnAddFriend, offered);
    if (btnAddFriend && offered)
        btnAddFriend->SetInteractable(!friends->HasPendingFriendRequestSent(data.PlId));
}

void RecentlyPlayedPlayerItem::OnEnable()
{
    if (btnAddFriend)
        _listeners += btnAddFriend->OnClick.Subscribe([this] {
            if (!_data)
                return;
            UserServices::SendFriendRequest(_data->PlId);
            // Disabled straight away so that a second tap cannot send the same request again. A
            // later rebuild decides anew from the manager's pending set.
            btnAddFriend->SetInteractable(false);
        });
    if (buttonProfile)
        _listeners += buttonProfile->OnClick.Subscribe([this] {
            if (_data)
                SendProfileRequest(_data->PlId);
        });
}

// Drops whatever the container held at start, since the rows come from Rebuild alone.
void RecentlyPlayedPlayersTab::WhenStarted() { Helpers::DestroyChildren(recentlyPlayedPlayerItemContainer); }

void RecentlyPlayedPlayersTab::WhenEnabled()
{
    // Unlike the friends tab, an update here keeps the search text, and the rebuilt list is
    // filtered by it again.
    _listeners += FriendManager::OnRecentlyPlayedPlayersUpdated.Subscribe([this] { Rebuild(); });
    if (inputFieldSearch)
        _listeners += inputFieldSearch->OnValueChanged.Subscribe([this](const std::string& text) {
            _searchText = text;
            Rebuild();
        });
}

void RecentlyPlayedPlayersTab::Rebuild()
{
    auto* friends = FriendManager::Instance();
    if (!friends || !recentlyPlayedPlayerItemContainer)
        return;
    // The "ago" texts are worked out while the rows are filled, so they stay fixed until the next
    // rebuild.
    Helpers::DestroyChildren(recentlyPlayedPlayerItemContainer);
    std::vector<RecentlyPlayedPlayerData> shown;
    const std::string wanted = Lowered(_searchText);
    // The name is a plain string in these records, so matching has no missing-name case; an empty
    // name simply fails a non-empty search. The order of the manager's list is kept.
    for (const auto& entry : friends->RecentlyPlayedPlayers())
        if (wanted.empty() || Lowered(entry.Name).find(wanted) != std::string::npos)
            shown.push_back(entry);
    Helpers::SetActive(textNoRecentlyPlayed, shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::BuildScope scope;
        auto* row = BuildRow<RecentlyPlayedPlayerItem>(recentlyPlayedPlayerItemContainer, i, "Played " + std::to_string(shown[i].PlId));
        auto* owner = row->Owner();
        row->imageLoader = BuildPlayerPicture(owner, { 0, 0.5f }, { 60, 0 }, 86);
        row->textPlayerName = W::Label("Name", owner, { 0, 0.5f }, { 330, 18 }, { 420, 40 }, "", 30, P::Cream,
            engine::TextAnchor::MiddleLeft);
        row->textPlayedAt = W::Label("PlayedAt", owner, { 0, 0.5f }, { 330, -22 }, { 420, 32 }, "", 22, P::Muted,
            engine::TextAnchor::MiddleLeft);
        row->btnAddFriend = W::Button("AddFriend", owner, { 1, 0.5f }, { -270, 0 }, { 190, 60 }, "ADD FRIEND", P::Play, 22);
        row->buttonProfile = W::Button("Profile", owner, { 1, 0.5f }, { -90, 0 }, { 140, 60 }, "PROFILE", P::FeltLight, 22);
        row->Fill(shown[i]);
    }
    FitRows(recentlyPlayedPlayerItemContainer, shown.size());
}

// ---------------------------------------------------------------- friends screen

void FriendsView::Start()
{
    // The position set by the layout is where the slide ends, and one full strip width to the left
    // is where it begins: a strip 1100 wide at x 0 starts from x -1100. Both must be known before
    // ShowAnimation runs.
    if (_tabButtons) {
        _finalPosition = _tabButtons->AnchoredPosition();
        _hiddenPosition = _finalPosition - Vector2 { _tabButtons->SizeDelta().x, 0 };
    }
    SetIsStarted(true);
    ShowAnimation();
    RefreshLabel();
}

void FriendsView::OnEnable()
{
    if (_tabGroup)
        _listeners += _tabGroup->OnSelectedTabChanged.Subscribe([this](int index) { TabChanged(index); });
    // Closing only deactivates the object, so the same view can be enabled again later.
    if (_btnClose)
        _listeners += _btnClose->OnClick.Subscribe([this] { Owner()->SetActive(false); });
    _listeners += FriendManager::OnFriendsUpdated.Subscribe([this] { RefreshLabel(); });
    // An enable that comes before Start has no slide positions yet and leaves the animation to
    // Start; each later enable plays it here.
    if (IsStarted()) {
        ShowAnimation();
        RefreshLabel();
    }
}

void FriendsView::ShowAnimation()
{
    if (!_tabButtons)
        return;
    auto* strip = _tabButtons;
    strip->SetAnchoredPosition(_hiddenPosition);
    // The slide takes half a second and slows towards its end. The lambdas hold the strip as a raw
    // pointer, so the tween is linked to the strip and must not outlast it.
    engine::Tweens::To([strip] { return strip->AnchoredPosition(); }, [strip](Vector2 at) { strip->SetAnchoredPosition(at); },
        _finalPosition, 0.5f)
        .SetEase(engine::Ease::OutQuint)
        .SetTarget(strip)
        .SetLink(strip);
}

void FriendsView::RefreshLabel()
{
    auto* friends = FriendManager::Instance();
    const int online = friends ? friends->OnlineFriendCount() : 0;
    // The count appears only when someone is online: 0 gives "Friends" and 3 gives "Friends (3)".
    // Both the active and the inactive text are set, so switching tabs does not reveal an old
    // count.
    const std::string label = online <= 0 ? "Friends" : "Friends (" + std::to_string(online) + ")";
    for (auto* text : { textFriendsInactive, textFriendsActive })
        if (text)
            text->SetText(label);
}

void FriendsView::TabChanged(int index)
{
    // The referral tab works as a button: it opens a separate view and then the selection goes
    // back to the tab used before, so its empty page is not left on show. Should that step raise
    // the event again, this check ends it for any other index.
    if (index != ReferralTabIndex)
        return;
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Referral, {}, true);
    _tabGroup->SelectPreviousIndex();
}

// Tab captions, buttons and pages are matched by position, so a new or moved tab has to change in
// all of them alike: 0 is friends, 1 requests, 2 the invite code and 3 recently played.
FriendsView* BuildFriendsView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto frame = SocialFrame::Build("Friends", canvas, { 1180, 900 }, "FRIENDS");
    auto* view = frame.root->Owner()->AddComponent<FriendsView>();
    view->SetKey(ViewKey::Friends);
    view->_btnClose = frame.close;
    auto* group = WidgetKit::Tabs("Tabs", frame.panel->Owner(), { 0.5f, 1 }, { 0, -135 }, { 1100, 70 },
        { "Friends", "Requests", "Invite Code", "Recently Played" });
    view->_tabGroup = group;
    view->_tabButtons = engine::RectTransform::Of(group->Owner());
    view->textFriendsActive = group->_buttons[0]->_text;

    auto* friendsPage = BuildPage(frame.panel->Owner(), "FriendsPage");
    auto* list = friendsPage->Owner()->AddComponent<FriendListView>();
    list->_inputFieldSearch = BuildSearch(friendsPage->Owner());
    // The gap of 90 leaves room for the search field above the list; the requests page has no such
    // field and uses 10.
    list->_friendItemsContainer = BuildList(friendsPage, 90);
    list->textNoFriends = BuildEmptyText(friendsPage, "You have no friends in Quillbrook.");

    auto* requestsPage = BuildPage(frame.panel->Owner(), "RequestsPage");
    auto* requests = requestsPage->Owner()->AddComponent<FriendRequestsTab>();
    requests->content = BuildList(requestsPage, 10);
    requests->textNoRequests = BuildEmptyText(requestsPage, "No friend requests right now.");
    // The badge counter lives on the tab's button and not on its page, so it does not depend on
    // the requests page being the one shown.
    auto* badge = group->_buttons[1]->Owner()->AddComponent<FriendRequestNotification>();
    badge->badgeNotification = WidgetKit::Badge(group->_buttons[1]->Owner(), NotificationType::Count, 40);

    // This page gets no content of its own but has to exist, as it holds place 2 in the contents
    // list and keeps the recent page at 3.
    auto* referralPage = BuildPage(frame.panel->Owner(), "ReferralPage");
    auto* recentPage = BuildPage(frame.panel->Owner(), "RecentPage");
    auto* recent = recentPage->Owner()->AddComponent<RecentlyPlayedPlayersTab>();
    recent->inputFieldSearch = BuildSearch(recentPage->Owner());
    recent->recentlyPlayedPlayerItemContainer = BuildList(recentPage, 90);
    recent->textNoRecentlyPlayed = BuildEmptyText(recentPage, "Players you meet at the tables will show up here.");
    group->_contents = { friendsPage->Owner(), requestsPage->Owner(), referralPage->Owner(), recentPage->Owner() };
    return view;
}

// ---------------------------------------------------------------- request banner

void FriendRequestView::Fill(FriendRequestData& request)
{
    if (textMessage)
        textMessage->SetText(request.FromName.value_or(""));
    if (facebookImageLoader)
        facebookImageLoader->Load(request.FromFbUid.value_or(""), request.FromAvatarId);
}

void FriendRequestView::ListenToButtons()
{
    // OnShow() is asked at the time of the click, so the answer goes to the request on the banner
    // then, and a click with none on show does nothing. The id is sent before the banner starts to
    // fade.
    if (buttonConfirm)
        _buttons += buttonConfirm->OnClick.Subscribe([this] {
            if (!OnShow())
                return;
            UserServices::ConfirmFriendRequest(OnShow()->RequestId);
            FadeOut();
        });
    if (buttonDeny)
        _buttons += buttonDeny->OnClick.Subscribe([this] {
            if (!OnShow())
                return;
            UserServices::DenyFriendRequest(OnShow()->RequestId);
            FadeOut();
        });
}

FriendRequestView* BuildFriendRequestView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = engine::RectTransform::CreateObject("FriendRequest", canvas);
    root->Stretch();
    // The view sits on the full-size root, while the banner below it is the part that is shown and
    // faded. The canvas group is on the banner, so one alpha value covers its picture, texts and
    // buttons together.
    auto* banner = W::FramedPanel("Banner", root->Owner(), { 0.5f, 1 }, { 0, -100 }, { 1000, 150 }, P::Wood, P::Gold, 5);
    auto* view = root->Owner()->AddComponent<FriendRequestView>();
    view->SetKey(ViewKey::FriendRequest);
    view->container = banner;
    view->fade = banner->Owner()->AddComponent<engine::CanvasGroup>();
    view->facebookImageLoader = BuildPlayerPicture(banner->Owner(), { 0, 0.5f }, { 80, 0 }, 110);
    W::Label("Caption", banner->Owner(), { 0, 0.5f }, { 370, 28 }, { 400, 36 }, "FRIEND REQUEST", 24, P::Muted,
        engine::TextAnchor::MiddleLeft);
    view->textMessage = W::Label("Message", banner->Owner(), { 0, 0.5f }, { 370, -16 }, { 400, 50 }, "", 36, P::Gold,
        engine::TextAnchor::MiddleLeft);
    view->buttonConfirm = W::Button("Confirm", banner->Owner(), { 1, 0.5f }, { -270, 0 }, { 160, 70 }, "CONFIRM", P::Play, 24);
    view->buttonDeny = W::Button("Deny", banner->Owner(), { 1, 0.5f }, { -95, 0 }, { 140, 70 }, "DENY", P::Red, 24);
    return view;
}

}
