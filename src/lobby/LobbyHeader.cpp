/*
 * Fills the lobby's top bar from UserManager, keeps it current through user events and turns taps
 * into views. Balance events carry their new value and write one text each, while name and picture
 * events make the header read the user again. Taps that open a view go through one helper, and
 * subscriptions last from enable to disable. The side-column, footer and save-progress buttons
 * follow the same enable and disable cycle.
 */
#include "lobby/LobbyHeader.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/UserServices.h"
#include "ui/FacebookImageLoader.h"
#include "ui/StreakIcon.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

// Shared by the classes below; without a ViewManager the tap does nothing.
void Open(ViewKey key, std::any extras = {})
{
    if (auto* views = ViewManager::Instance())
        views->Show(key, std::move(extras), true);
}

}

void LobbyHeader::Start()
{
    // From now on OnEnable refreshes the header itself; before this it leaves the first fill to
    // Start.
    _started = true;
    LoadPicture();
    UpdateUserInfo();
}

void LobbyHeader::OnEnable()
{
    _subscriptions += UserManager::OnChipsUpdated.Subscribe([this](int64_t chips) {
        if (textChips)
            textChips->SetText(Helpers::ToCurrency(chips));
    });
    _subscriptions += UserManager::OnGemsUpdated.Subscribe([this](int gems) {
        if (textGems)
            textGems->SetText(Helpers::ToCurrency(gems));
    });
    _subscriptions += UserManager::OnAvatarUpdated.Subscribe([this] { LoadPicture(); });
    // A name change rewrites the balances and the win streak as well, because UpdateUserInfo fills
    // them together.
    _subscriptions += UserManager::OnUsernameUpdated.Subscribe([this] { UpdateUserInfo(); });
    if (buttonProfile)
        _subscriptions += buttonProfile->OnClick.Subscribe([] {
            // The profile is requested from UserServices by id; this handler opens no view itself.
            if (auto* user = UserManager::Instance())
                UserServices::GetProfile(user->ProfileId);
        });
    // The handler outlives this call, so it captures key and extras by value. Each tap hands Open
    // a fresh copy, which lets Open move from its argument without emptying the stored one.
    auto open = [this](engine::Handle<engine::Button>& button, ViewKey key, std::any extras = {}) {
        if (button)
            _subscriptions += button->OnClick.Subscribe([key, extras] { Open(key, extras); });
    };
    open(xpButton, ViewKey::Xp);
    open(buttonSettings, ViewKey::Settings);
    open(buttonInbox, ViewKey::Inbox);
    // Both shop buttons open the same view and differ in the extra, 1 for chips and 2 for gems. It
    // is stored as an int, so the receiver must read it as one.
    open(buttonBuyChips, ViewKey::Shop, ShopChips);
    open(buttonBuyGems, ViewKey::Shop, ShopGems);
    // Events raised while the header was disabled were missed, so everything is read again.
    if (_started) {
        LoadPicture();
        UpdateUserInfo();
    }
}

void LobbyHeader::LoadPicture()
{
    auto* user = UserManager::Instance();
    if (!user)
        return;
    if (imageAvatar)
        imageAvatar->Load(user->FbUid.value_or(""), user->AvatarId());
}

void LobbyHeader::UpdateUserInfo()
{
    auto* user = UserManager::Instance();
    if (!user)
        return;
    const std::string name = user->Username.value_or("");
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(user->Chips()));
    if (textGems)
        textGems->SetText(Helpers::ToCurrency(user->Gems()));
    if (textName)
        textName->SetText(name);
    // An empty name has no first character to show and gets "?" instead.
    if (textInitial)
        textInitial->SetText(name.empty() ? "?" : name.substr(0, 1));
    if (streakIcon)
        streakIcon->SetCount(user->WinStreak());
}

void LobbyFeatureButton::OnEnable()
{
    // A feature is open once the client has its screen.
    auto* views = ViewManager::Instance();
    // Worked out on each enable and kept, since the tap handler and the locked look both depend on
    // it.
    available = views && views->Find(target);
    Helpers::SetActive(lockedLook.Get(), !available);
    // A locked feature is subscribed too; its tap is dropped by the check inside.
    if (button)
        _onClick = button->OnClick.Subscribe([this] {
            if (available)
                Open(target);
        });
}

void LobbyFooter::OnEnable()
{
    if (buttonLottery)
        _onClick = buttonLottery->OnClick.Subscribe([] {
            if (auto* views = ViewManager::Instance())
                views->Alert("Coming Soon", "Lottery mini-game will be enabled soon! Stay tuned!", "OK");
        });
}

void SaveProgressButton::WhenStarted()
{
    auto* user = UserManager::Instance();
    // This switches off the button's own object, also when there is no user.
    Owner()->SetActive(user && user->ProgressUnsaved());
}

void SaveProgressButton::WhenEnabled()
{
    if (button)
        _onClick = button->OnClick.Subscribe([] { Open(ViewKey::SaveProgress); });
}

}
