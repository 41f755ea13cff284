/*
 * Shows a player's profile in a popup with statistics, league and report panels, and builds all of
 * its objects in code. The caller passes the profile in the view's extras; OnScreen copies it,
 * FillProfileData spreads it over the widgets and AnimateShow slides the popup in. One tab is open
 * at a time, tracked by _currentTab, and the tabs ask to be closed through static events that the
 * view listens to. Fades and slides run as coroutines that may outlive the view, so they hold
 * handles and test them after each wait. Build functions at the end fill the fields that the
 * methods rely on.
 */
#include "account/ProfileView.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/ViewExtras.h"
#include "net/UserServices.h"
#include "ui/FacebookImageLoader.h"
#include "ui/ToggleButton.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <algorithm>

namespace qb {

namespace {

using engine::Ease;

ViewManager* Views() { return ViewManager::Instance(); }

// Switches the whole object that carries the component, and accepts null so that callers need not
// test optional widgets.
void SetActive(engine::Component* component, bool active)
{
    if (component)
        component->Owner()->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

// Runs one step of filling; a failure is logged and the steps after it still run.
template <typename Step>
void Guarded(const char* what, Step step)
{
    // Only std::exception and types derived from it are caught; anything else thrown by the step
    // passes on to the caller.
    try {
        step();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, what);
    }
}

}

void ProfileLeagueBadge::SetLeagueDivision(std::optional<std::string> divisionLabel)
{
    _division = std::move(divisionLabel);
    // Reads the stored member because the parameter has been moved from. Without a division the
    // badge shows "?".
    SetText(label, _division.value_or("?"));
}

void ProfileStatItem::UpdateValue(const std::string& text) { SetText(value, text); }

// The close button raises a static event instead of calling the view, so the tab needs no pointer
// to it. ProfileView subscribes in Bind and runs CloseTab.
void ProfileStatsTab::OnEnable()
{
    if (buttonClose)
        _onClose = buttonClose->OnClick.Subscribe([] { OnCloseTab.Raise(); });
}

// Writes each figure to its row as text and skips rows that were not built. The win ratio is cut
// to a whole number, not rounded: 66.7 would read "66%".
void ProfileStatsTab::UpdateStats(const UserStatsData& stats)
{
    auto set = [](ProfileStatItem* item, const std::string& text) {
        if (item)
            item->UpdateValue(text);
    };
    set(statGamesPlayed, std::to_string(stats.TablesPlayed));
    set(statHighestChips, Helpers::ToCurrency(stats.HighestChips));
    set(statBestStreak, std::to_string(stats.WinStreak));
    set(statMaxChipsWon, Helpers::ToCurrency(stats.MaxChipsWon));
    set(statWinRatio, std::to_string(static_cast<int64_t>(stats.WinRatio())) + "%");
    set(statBuddies, std::to_string(stats.NumFriends));
}

// The count is written outside the guard, so a failing division lookup still leaves the number in
// place, and a newly built badge keeps its "?".
void LeagueTrophyItem::UpdateValue(const ProfileLeagueTrophy& trophy)
{
    SetText(count, std::to_string(trophy.count));
    Guarded("LeagueTrophyItem.UpdateValue", [&] {
        if (badge)
            badge->SetLeagueDivision(ProfileNeighboursSeam->DivisionLabel(trophy.divisionId));
    });
}

void ProfileLeagueTab::OnEnable()
{
    if (buttonBack)
        _onBack = buttonBack->OnClick.Subscribe([] { OnCloseTab.Raise(); });
}

namespace {

// Declared ahead because UpdateLeagueData needs it while the definition sits with the other
// builders below. Both unnamed namespace blocks are the same namespace within one source file.
LeagueTrophyItem* BuildTrophyItem(engine::GameObject* container, size_t index);

}

// Refreshes the highest badge and rebuilds the trophy tiles from nothing. A missing trophy list
// leaves the shelf empty, just as an empty list does.
void ProfileLeagueTab::UpdateLeagueData(int32_t highestDivisionId, const std::optional<std::vector<ProfileLeagueTrophy>>& trophies)
{
    Guarded("ProfileLeagueTab.UpdateLeagueData", [&] {
        if (highestLeagueBadge)
            highestLeagueBadge->SetLeagueDivision(ProfileNeighboursSeam->DivisionLabel(highestDivisionId));
    });
    if (!trophyContainer)
        return;
    // Old tiles go first, even when no list follows; otherwise a second profile's trophies would
    // be added to those of the first.
    Helpers::DestroyChildren(trophyContainer);
    if (!trophies)
        return;
    for (size_t i = 0; i < trophies->size(); ++i) {
        LeagueTrophyItem* item = nullptr;
        {
            // The inner block ends the build scope before UpdateValue, so the tile is filled only
            // after its construction is complete.
            engine::BuildScope scope;
            item = BuildTrophyItem(trophyContainer, i);
        }
        item->UpdateValue((*trophies)[i]);
    }
}

void ProfileReportAbuseTab::Start()
{
    if (dropdown)
        dropdown->AddOptions(_categories);
}

void ProfileReportAbuseTab::OnEnable()
{
    if (buttonHide)
        _listeners += buttonHide->OnClick.Subscribe([this] { engine::FireAndForget(Hide()); });
    if (buttonSubmit)
        _listeners += buttonSubmit->OnClick.Subscribe([this] {
            if (auto* views = Views())
                views->Toast("Report sent successfully!");
            engine::FireAndForget(Hide());
        });
    if (dropdown)
        _listeners += dropdown->OnValueChanged.Subscribe([this](int index) {
            // The options were added from _categories in the same order, so the index addresses
            // that list directly. Anything outside it is dropped before the lookup below.
            if (index < 0 || static_cast<size_t>(index) >= _categories.size())
                return;
            engine::Debug::Log("Category changed to index = " + std::to_string(index) + ", value = " + _categories[size_t(index)]);
        });
}

// Activates the panel first, then slides it vertically to ShownY, keeping its x. Stopping earlier
// tweens keeps a slide still under way from pulling it elsewhere.
void ProfileReportAbuseTab::Show()
{
    Owner()->SetActive(true);
    auto* rect = engine::RectTransform::Of(Owner());
    UiTweens::Stop(rect);
    UiTweens::MoveAnchored(rect, { rect->AnchoredPosition().x, ShownY }, 0.5f).SetEase(Ease::OutCirc);
}

// Slides the panel back to HiddenY and deactivates it only once the slide has finished, so the
// movement stays visible.
engine::Task<> ProfileReportAbuseTab::Hide()
{
    // The object may be destroyed during the half-second slide. The handle is tested afterwards in
    // place of the raw this pointer.
    engine::Handle<ProfileReportAbuseTab> self(this);
    auto* rect = engine::RectTransform::Of(Owner());
    UiTweens::Stop(rect);
    co_await UiTweens::MoveAnchored(rect, { rect->AnchoredPosition().x, HiddenY }, 0.5f).SetEase(Ease::OutCirc);
    if (self)
        self->Owner()->SetActive(false);
}

void ProfileView::Awake()
{
    if (!popup)
        return;
    // Taken once, before any tween moves the popup; reading it later could record a position
    // halfway through a slide as the resting place.
    _shownPosition = popup->AnchoredPosition();
    // Hidden means one full width to the left. With the popup built at x = 620 and 1120 wide, the
    // hidden x is 620 - 1120 = -500.
    _hiddenPosition = { _shownPosition.x - popup->SizeDelta().x, _shownPosition.y };
}

void ProfileView::Start()
{
    // The fields hold the fade groups, and the tab components sit on the same objects. They must
    // be found before OnScreen, as FillProfileData skips a tab whose pointer is null.
    _statsTab = statsTab ? statsTab->Owner()->GetComponent<ProfileStatsTab>() : nullptr;
    _leagueTab = leagueTab ? leagueTab->Owner()->GetComponent<ProfileLeagueTab>() : nullptr;
    SetActive(statsTab, false);
    SetActive(leagueTab, false);
    // From here on OnEnable calls OnScreen itself. The first showing has to go through Start
    // because the tab components are not known earlier.
    SetIsStarted(true);
    OnScreen();
}

void ProfileView::OnEnable()
{
    Bind();
    if (IsStarted())
        OnScreen();
}

void ProfileView::OnDisable()
{
    _listeners.Reset();
    // Turns both tab buttons off so that the next showing, which begins with no tab open, does not
    // start with one still lit.
    Guarded("ProfileView.OnDisable", [&] {
        for (auto* button : { buttonStats, buttonLeague })
            if (auto* toggle = button ? button->Owner()->GetComponent<ToggleButton>() : nullptr)
                toggle->SetIsOn(false);
    });
}

// Connects the buttons and events for as long as the view is enabled. Everything goes into
// _listeners, which OnDisable resets, so enabling again does not double the handlers.
void ProfileView::Bind()
{
    auto on = [this](engine::Button* button, std::function<void()> action) {
        if (button)
            _listeners += button->OnClick.Subscribe(std::move(action));
    };
    on(buttonClose, [this] { Close(); });
    on(buttonCloseBackground, [this] { Close(); });
    on(buttonStats, [this] { ShowTab(ProfileTab::Stats); });
    on(buttonLeague, [this] { ShowTab(ProfileTab::Leagues); });
    on(buttonXp, [] {
        if (auto* views = Views())
            views->Show(ViewKey::Xp);
    });
    on(buttonSelectAvatar, [] {
        if (auto* views = Views())
            views->Show(ViewKey::SelectAvatar);
    });
    on(buttonChangeName, [] {
        if (auto* views = Views())
            views->Show(ViewKey::UpdateUsername);
    });
    on(buttonAddFriend, [this] {
        if (!_userProfileData)
            return;
        UserServices::SendFriendRequest(_userProfileData->PlId);
        // The request is pending from now on: another tap would only send it again.
        buttonAddFriend->SetInteractable(false);
    });
    // This field holds an object rather than a button, because FillProfileData switches it as a
    // whole, so the button has to be fetched from it.
    on(saveProgressButton ? saveProgressButton->GetComponent<engine::Button>() : nullptr, [] {
        if (auto* views = Views())
            views->Show(ViewKey::SaveProgress);
    });
    on(buttonReportAbuse, [this] {
        if (reportAbuseTab)
            reportAbuseTab->Show();
    });
    // Both tabs share one handler, since CloseTab works out from _currentTab which panel to fade.
    auto closeTab = [this] { engine::FireAndForget(CloseTab()); };
    _listeners += ProfileStatsTab::OnCloseTab.Subscribe(closeTab);
    _listeners += ProfileLeagueTab::OnCloseTab.Subscribe(closeTab);
    _listeners += UserManager::OnAvatarUpdated.Subscribe([this] { AvatarUpdated(); });
    _listeners += UserManager::OnUsernameUpdated.Subscribe([this] { UsernameUpdated(); });
}

// Prepares the popup for the profile in the extras. Without one it stops after closing the tabs,
// so nothing is filled or animated.
void ProfileView::OnScreen()
{
    CloseTabsAtOnce();
    // The pointer form of any_cast returns null for empty extras or another type, where the
    // reference form would throw.
    const auto* extras = std::any_cast<UserProfileExtras>(&Extras());
    if (!extras || !extras->UserProfile)
        return;
    // Kept as the view's own copy, because AvatarUpdated changes it while the popup is open.
    _userProfileData = *extras->UserProfile;
    FillProfileData();
    AnimateShow();
}

// Copies the profile into the widgets and decides which of them suit the player's own profile or
// someone else's. It all runs as one guarded step: an exception skips the remaining lines, and
// OnScreen still goes on to AnimateShow.
void ProfileView::FillProfileData()
{
    Guarded("ProfileView.FillProfileData", [&] {
        const auto& profile = *_userProfileData;
        const bool self = profile.IsSelf();
        SetActive(buttonSelectAvatar, self);
        if (picture)
            picture->Load(profile.FbId.value_or(""), profile.AvatarId);
        SetText(textName, profile.Name);
        SetText(textNameOnButton, profile.Name);
        // The plain name and the name button occupy the same place, so exactly one is shown: the
        // button on the player's own profile, the label on others.
        SetActive(textName, !self);
        SetActive(buttonChangeName, self);
        SetActive(buttonXp, self);
        SetText(textChips, Helpers::ToCurrency(profile.Chips));
        SetText(textTag, "#" + profile.Tag.value_or(""));
        // A profile without stats throws here, so the widgets below keep their previous state.
        const auto& stats = profile.Stats.value();
        SetText(textBuddies, std::to_string(stats.NumFriends) + " buddies");
        if (_statsTab)
            _statsTab->UpdateStats(stats);
        const auto& neighbours = ProfileNeighboursSeam.Get();
        // Shown for other players who are not yet buddies. A request already sent leaves the
        // button visible but disabled.
        SetActive(buttonAddFriend, !self && !neighbours.IsFriend(profile.PlId));
        if (buttonAddFriend)
            buttonAddFriend->SetInteractable(!neighbours.HasPendingFriendRequestSent(profile.PlId));
        auto* user = UserManager::Instance();
        if (saveProgressButton)
            saveProgressButton->SetActive(self && user && user->ProgressUnsaved());
        // A negative division id means there is nothing to show, and the badge keeps its current
        // text.
        if (leagueBadge && profile.LeagueDivisionId >= 0)
            leagueBadge->SetLeagueDivision(neighbours.DivisionLabel(profile.LeagueDivisionId));
        // Starts below any valid id, so divisions 2, 5 and 3 give 5, while a missing or empty list
        // passes on -1.
        int32_t highest = -1;
        for (const auto& trophy : profile.LeagueTrophies.value_or(std::vector<ProfileLeagueTrophy> {}))
            highest = std::max(highest, trophy.divisionId);
        if (_leagueTab)
            _leagueTab->UpdateLeagueData(highest, profile.LeagueTrophies);
    });
}

// Opens a tab after closing the one that is open. Asking for the current tab does nothing, so a
// second tap does not restart the fade.
void ProfileView::ShowTab(ProfileTab tab)
{
    if (tab == _currentTab)
        return;
    // The handle and the tab are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, whereas captures would vanish with the temporary lambda at the
    // first suspension.
    engine::FireAndForget([](engine::Handle<ProfileView> self, ProfileTab tab) -> engine::Task<> {
        if (self && self->_currentTab != ProfileTab::None)
            co_await self->CloseTab();
        // CloseTab may have waited for a fade, and the view can be gone by now.
        if (!self)
            co_return;
        self->_currentTab = tab;
        auto* in = tab == ProfileTab::Stats ? self->statsTab : self->leagueTab;
        auto* out = tab == ProfileTab::Stats ? self->leagueTab : self->statsTab;
        if (out) {
            UiTweens::Stop(out);
            // The completion callback runs after this function has ended, so it holds a handle and
            // tests it before touching the panel.
            engine::Handle<engine::CanvasGroup> leaving(out);
            UiTweens::Fade(out, 0, TabFadeSeconds).SetEase(Ease::OutQuad).OnComplete([leaving] {
                if (leaving)
                    leaving->Owner()->SetActive(false);
            });
        }
        if (in) {
            // Activated before the fade, since an inactive panel would not be seen fading in.
            in->Owner()->SetActive(true);
            UiTweens::Stop(in);
            UiTweens::Fade(in, 1, TabFadeSeconds).SetEase(Ease::OutQuad);
        }
    }(engine::Handle<ProfileView>(this), tab));
}

// Fades out the open tab, switches its object off and resets _currentTab. With no tab open it
// finishes without waiting, so Close can await it in either case.
engine::Task<> ProfileView::CloseTab()
{
    engine::Handle<ProfileView> self(this);
    if (_currentTab != ProfileTab::None) {
        auto* open = _currentTab == ProfileTab::Stats ? statsTab : leagueTab;
        SetActive(_currentTab == ProfileTab::Stats ? leagueTab : statsTab, false);
        if (open) {
            // The panel has its own handle, separate from the view's, because either may be
            // destroyed during the fade.
            engine::Handle<engine::CanvasGroup> closing(open);
            co_await UiTweens::Fade(open, 0, TabFadeSeconds);
            if (closing)
                closing->Owner()->SetActive(false);
        }
    }
    // Reset only after the fade, so until then ShowTab still treats the closing tab as the current
    // one.
    if (self)
        self->_currentTab = ProfileTab::None;
}

// The immediate counterpart of CloseTab, for a popup that is only now being shown and has nothing
// to fade.
void ProfileView::CloseTabsAtOnce()
{
    _currentTab = ProfileTab::None;
    SetActive(statsTab, false);
    SetActive(leagueTab, false);
}

// Plays the opening from a known state, whatever an earlier animation left behind. The background
// fades for 0.5 s; the popup waits 0.25 s and slides for 0.25 s, so both finish together.
void ProfileView::AnimateShow()
{
    if (background) {
        UiTweens::Stop(background);
        background->SetAlpha(0);
        UiTweens::Fade(background, 1, 0.5f).SetEase(Ease::OutQuad);
    }
    if (popup) {
        UiTweens::Stop(popup);
        popup->SetAnchoredPosition(_hiddenPosition);
        UiTweens::MoveAnchored(popup, _shownPosition, 0.25f).SetDelay(0.25f).SetEase(Ease::OutExpo);
    }
}

void ProfileView::Close()
{
    engine::FireAndForget([](engine::Handle<ProfileView> self) -> engine::Task<> {
        if (self)
            co_await self->CloseTab();
        if (!self)
            co_return;
        if (self->background)
            UiTweens::Fade(self->background, 0, 0.25f).SetDelay(0.25f).SetEase(Ease::OutExpo);
        if (self->popup)
            co_await UiTweens::MoveAnchored(self->popup, self->_hiddenPosition, 0.5f).SetEase(Ease::OutQuad);
        if (self)
            self->Hide();
    }(engine::Handle<ProfileView>(this)));
}

// The event concerns the signed-in player, so a popup showing somebody else ignores it. The new id
// is stored in the copy as well as loaded into the picture.
void ProfileView::AvatarUpdated()
{
    auto* user = UserManager::Instance();
    if (!_userProfileData || !user || !_userProfileData->IsSelf())
        return;
    _userProfileData->AvatarId = user->AvatarId();
    if (picture)
        picture->Load(_userProfileData->FbId.value_or(""), _userProfileData->AvatarId);
}

void ProfileView::UsernameUpdated()
{
    auto* user = UserManager::Instance();
    if (!_userProfileData || !user || !_userProfileData->IsSelf())
        return;
    // Only the button's caption changes, because the plain name label is hidden on the player's
    // own profile.
    SetText(textNameOnButton, user->Username.value_or(""));
}

namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;

constexpr Vector2 PanelSize { 1120, 860 };

// Stacks three panels to form a ringed badge: for size 130 the rim is 120 and the face 108, which
// leaves a gold ring 6 wide. Rim and face take no raycasts, and the label starts as "?" until a
// division is set.
ProfileLeagueBadge* Badge(engine::GameObject* parent, const std::string& name, Vector2 position, float size)
{
    auto* disc = W::Panel(name, parent, Centre, position, { size, size }, Felt);
    W::Panel("Rim", disc->Owner(), Centre, { 0, 0 }, { size - 10, size - 10 }, Gold)
        ->Owner()
        ->GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    W::Panel("Face", disc->Owner(), Centre, { 0, 0 }, { size - 22, size - 22 }, Felt)
        ->Owner()
        ->GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    auto* badge = disc->Owner()->AddComponent<ProfileLeagueBadge>();
    badge->label = W::Label("Label", disc->Owner(), Centre, { 0, 0 }, { size - 26, size / 2 }, "?", size / 4.2f, TextAnchor::MiddleCenter, Cream);
    return badge;
}

LeagueTrophyItem* BuildTrophyItem(engine::GameObject* container, size_t index)
{
    // Tiles run rightwards from the container's left edge, 180 wide with gaps of 20: index 0 is
    // centred at x = 90, index 1 at 290 and index 2 at 490.
    constexpr float Width = 180;
    auto* tile = W::Panel("Trophy " + std::to_string(index), container, { 0, 0.5f },
        { Width / 2 + static_cast<float>(index) * (Width + 20), 0 }, { Width, 230 }, { 0.9f, 0.87f, 0.8f, 1 });
    auto* item = tile->Owner()->AddComponent<LeagueTrophyItem>();
    item->badge = Badge(tile->Owner(), "Badge", { 0, 30 }, 130);
    item->count = W::Label("Count", tile->Owner(), { 0.5f, 0 }, { 0, 36 }, { Width - 20, 44 }, "", 34);
    return item;
}

// Makes the body shared by both tabs and returns its fade group, which ShowTab and CloseTab
// animate. At 1060 by 710 and shifted down by 35, it leaves 110 above for the popup's title and
// close button and 40 below.
engine::CanvasGroup* TabPanel(engine::GameObject* parent, const std::string& name, const std::string& title)
{
    auto* panel = W::Panel(name, parent, Centre, { 0, -35 }, { PanelSize.x - 60, PanelSize.y - 150 }, { 0.99f, 0.98f, 0.95f, 1 });
    W::Label("Tab Title", panel->Owner(), Top, { 0, -50 }, { 700, 60 }, title, 42);
    return W::FadeGroup(panel->Owner());
}

ProfileStatsTab* BuildStatsTab(ProfileView* view, engine::GameObject* parent)
{
    view->statsTab = TabPanel(parent, "Stats Tab", "Statistics");
    auto* owner = view->statsTab->Owner();
    auto* tab = owner->AddComponent<ProfileStatsTab>();
    // Places a cell in a grid of two columns: the remainder picks the column and the integer
    // quotient the row. Index 3 gives x = 250 and y = 150 - 1 * 150 = 0; index 4 gives x = -250
    // and y = -150.
    auto row = [&](const char* name, const char* caption, int index) {
        const float x = index % 2 == 0 ? -250.0f : 250.0f;
        const float y = 150.0f - static_cast<float>(index / 2) * 150.0f;
        auto* cell = W::Panel(name, owner, Centre, { x, y }, { 460, 120 }, { 0.92f, 0.9f, 0.84f, 1 });
        W::Label("Caption", cell->Owner(), Top, { 0, -28 }, { 420, 40 }, caption, 26, TextAnchor::MiddleCenter, Faint);
        auto* item = cell->Owner()->AddComponent<ProfileStatItem>();
        item->value = W::Label("Value", cell->Owner(), { 0.5f, 0 }, { 0, 38 }, { 420, 56 }, "", 42);
        return item;
    };
    tab->statGamesPlayed = row("Games Played", "Games played", 0);
    tab->statWinRatio = row("Win Ratio", "Win ratio", 1);
    tab->statHighestChips = row("Highest Chips", "Highest chips", 2);
    tab->statMaxChipsWon = row("Max Chips Won", "Biggest win", 3);
    tab->statBestStreak = row("Best Streak", "Best streak", 4);
    tab->statBuddies = row("Buddies", "Buddies", 5);
    tab->buttonClose = W::LabelledButton("Close Stats", owner, { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", W::Palette::Neutral);
    return tab;
}

ProfileLeagueTab* BuildLeagueTab(ProfileView* view, engine::GameObject* parent)
{
    view->leagueTab = TabPanel(parent, "League Tab", "League trophies");
    auto* owner = view->leagueTab->Owner();
    auto* tab = owner->AddComponent<ProfileLeagueTab>();
    tab->buttonBack = W::LabelledButton("Back", owner, { 0, 1 }, { 110, -50 }, { 170, 70 }, "Back", W::Palette::Neutral);
    W::Label("Highest Caption", owner, Centre, { 0, 200 }, { 600, 40 }, "Highest league", 28, TextAnchor::MiddleCenter, Faint);
    tab->highestLeagueBadge = Badge(owner, "Highest Badge", { 0, 90 }, 150);
    auto* shelf = engine::RectTransform::CreateObject("Trophies", owner);
    // The shelf is only 10 wide because it serves as an origin; the tiles are placed from its left
    // edge and extend past it.
    shelf->Place({ 0, 0.5f }, { 60, -150 }, { 10, 240 }, { 0, 0.5f });
    tab->trophyContainer = shelf->Owner();
    return tab;
}

ProfileReportAbuseTab* BuildReportAbuse(engine::GameObject* popup)
{
    // Starts at the hidden height, and the panel is deactivated below, so the first Show has a
    // full slide to play.
    auto* panel = W::Panel("Report Panel", popup, Centre, { 0, ProfileReportAbuseTab::HiddenY }, { 820, 420 });
    W::Label("Title", panel->Owner(), Top, { 0, -50 }, { 700, 60 }, "Report this player", 40);
    auto* tab = panel->Owner()->AddComponent<ProfileReportAbuseTab>();
    auto* box = W::Panel("Category", panel->Owner(), Centre, { 0, 20 }, { 600, 80 }, engine::Color::White());
    tab->dropdown = box->Owner()->AddComponent<engine::Dropdown>();
    tab->dropdown->SetCaptionText(W::Label("Caption", box->Owner(), Centre, { 0, 0 }, { 560, 70 }, "", 32, TextAnchor::MiddleLeft));
    tab->buttonSubmit = W::LabelledButton("Submit Report", panel->Owner(), { 0.5f, 0 }, { 150, 80 }, { 260, 84 }, "Send", W::Palette::Decline);
    tab->buttonHide = W::LabelledButton("Cancel Report", panel->Owner(), { 0.5f, 0 }, { -150, 80 }, { 260, 84 }, "Cancel", W::Palette::Neutral);
    panel->Owner()->SetActive(false);
    return tab;
}

// Adds the on and off colours to a tab button. ProfileView::OnDisable looks for this component on
// the button's own object.
engine::Button* WithToggle(engine::Button* button)
{
    auto* toggle = button->Owner()->AddComponent<ToggleButton>();
    toggle->_offColor = W::Palette::Neutral;
    toggle->_onColor = W::Palette::Accept;
    return button;
}

void BuildIdentity(ProfileView* view, engine::GameObject* panel)
{
    auto* frame = W::Panel("Picture Frame", panel, { 0, 1 }, { 200, -250 }, { 260, 260 }, Gold);
    auto* image = W::Panel("Picture", frame->Owner(), Centre, { 0, 0 }, { 240, 240 }, engine::Color::White());
    view->picture = image->Owner()->AddComponent<FacebookImageLoader>();
    view->buttonSelectAvatar = W::LabelledButton("Select Avatar", panel, { 0, 1 }, { 200, -430 }, { 260, 66 }, "Change avatar", W::Palette::Neutral);
    constexpr float Column = 610;
    constexpr float Width = 480;
    view->textName = W::Label("Name", panel, { 0, 1 }, { Column, -170 }, { Width, 70 }, "", 46, TextAnchor::MiddleLeft);
    // Has the same position and width as the name label above; FillProfileData shows one or the
    // other.
    view->buttonChangeName = W::LabelledButton("Change Name", panel, { 0, 1 }, { Column, -170 }, { Width, 76 }, "", W::Palette::Neutral);
    // The button's built-in caption doubles as the name field, which is why it is created empty.
    view->textNameOnButton = view->buttonChangeName->Owner()->GetComponentInChildren<engine::Text>();
    view->textTag = W::Label("Tag", panel, { 0, 1 }, { Column, -240 }, { Width, 44 }, "", 30, TextAnchor::MiddleLeft, Faint);
    view->textBuddies = W::Label("Buddies", panel, { 0, 1 }, { Column, -290 }, { Width, 44 }, "", 30, TextAnchor::MiddleLeft, Faint);
    auto* chips = W::Panel("Chips", panel, { 0, 1 }, { Column, -370 }, { Width, 76 }, Felt);
    W::Label("Chips Caption", chips->Owner(), { 0, 0.5f }, { 90, 0 }, { 150, 60 }, "Chips", 30, TextAnchor::MiddleLeft, Gold);
    view->textChips = W::Label("Chips Value", chips->Owner(), { 1, 0.5f }, { -160, 0 }, { 290, 60 }, "", 38, TextAnchor::MiddleRight, Cream);
    W::Label("League Caption", panel, { 1, 1 }, { -170, -120 }, { 260, 40 }, "League", 28, TextAnchor::MiddleCenter, Faint);
    // Badge measures from the centre, so the corner offset is converted: 1120 / 2 - 170 = 390 and
    // 860 / 2 - 250 = 180, which lines it up under the caption.
    view->leagueBadge = Badge(panel, "League Badge", { PanelSize.x / 2 - 170, PanelSize.y / 2 - 250 }, 170);
}

void BuildActions(ProfileView* view, engine::GameObject* panel)
{
    auto button = [&](const char* name, const char* label, float x, engine::Color colour) {
        return W::LabelledButton(name, panel, { 0.5f, 0 }, { x, 260 }, { 240, 80 }, label, colour);
    };
    view->buttonStats = WithToggle(button("Stats", "Statistics", -390, W::Palette::Neutral));
    view->buttonLeague = WithToggle(button("League", "Leagues", -130, W::Palette::Neutral));
    view->buttonXp = button("Level", "Level", 130, W::Palette::Neutral);
    // Shares its slot with the level button. The two never show together, as one is for the
    // player's own profile and the other for other players.
    view->buttonAddFriend = button("Add Friend", "Add buddy", 130, W::Palette::Accept);
    view->buttonReportAbuse = button("Report Abuse", "Report", 390, W::Palette::Decline);
    view->saveProgressButton = W::LabelledButton("Save Progress", panel, { 0.5f, 0 }, { 0, 110 }, { 520, 84 },
        "Save your progress", W::Palette::Accept)->Owner();
    // Parented to the button, so the hint disappears with it when there is no progress to save.
    W::Label("Save Hint", view->saveProgressButton, { 0.5f, 1 }, { 0, 30 }, { 700, 40 }, "Link an account to keep your chips on every device",
        24, TextAnchor::MiddleCenter, Faint);
}

}

// Creates the view before its parts, because the helpers write straight into its fields. The
// components returned for the two tabs are not kept here; Start finds them again through the fade
// groups.
ProfileView* BuildProfileView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Profile", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    auto* view = root->AddComponent<ProfileView>();
    view->SetKey(ViewKey::Profile);
    view->background = W::FadeGroup(backdrop->Owner());
    // Makes the area behind the popup a button as well, so a tap outside closes the profile.
    view->buttonCloseBackground = backdrop->Owner()->AddComponent<engine::Button>();
    view->popup = W::Panel("Popup", root, { 0, 0.5f }, { PanelSize.x / 2 + 60, 0 }, PanelSize);
    auto* panel = view->popup->Owner();
    W::Label("Title", panel, Top, { 0, -60 }, { 600, 70 }, "Profile", 50);
    view->buttonClose = W::LabelledButton("Close Profile", panel, { 1, 1 }, { -60, -60 }, { 80, 80 }, "X", W::Palette::Decline);
    BuildIdentity(view, panel);
    BuildActions(view, panel);
    BuildStatsTab(view, panel);
    BuildLeagueTab(view, panel);
    view->reportAbuseTab = BuildReportAbuse(panel);
    return view;
}

}
