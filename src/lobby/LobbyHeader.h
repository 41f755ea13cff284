#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/IStartable.h"
#include "ui/ViewKey.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

class FacebookImageLoader;
class StreakIcon;

// The lobby's top bar: the player's picture, name and win streak, the chip and gem
// balances, and the shortcuts to the profile, experience, settings, inbox and shop.
class LobbyHeader final : public engine::Component {
public:
    void UpdateUserInfo();
    void LoadPicture();

    engine::Handle<FacebookImageLoader> imageAvatar;
    engine::Handle<engine::Text> textInitial;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textChips;
    engine::Handle<engine::Text> textGems;
    engine::Handle<StreakIcon> streakIcon;
    engine::Handle<engine::Button> buttonProfile;
    engine::Handle<engine::Button> xpButton;
    engine::Handle<engine::Button> buttonSettings;
    engine::Handle<engine::Button> buttonInbox;
    engine::Handle<engine::Button> buttonBuyChips;
    engine::Handle<engine::Button> buttonBuyGems;

    static constexpr int ShopChips = 1;
    static constexpr int ShopGems = 2;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    bool _started { false };
    engine::SubscriptionSet _subscriptions;
};

// A feature shortcut of the lobby's side columns. It opens its feature's screen; a
// feature whose manager is not in the client yet shows its locked look.
class LobbyFeatureButton final : public engine::Component {
public:
    ViewKey target { ViewKey::Unassigned };
    bool available { false };

    engine::Handle<engine::Button> button;
    engine::Handle<engine::GameObject> lockedLook;
    engine::Handle<engine::Text> textTitle;

protected:
    void OnEnable() override;
    void OnDisable() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

// The footer: the lottery is announced as coming soon.
class LobbyFooter final : public engine::Component {
public:
    engine::Handle<engine::Button> buttonLottery;

protected:
    void OnEnable() override;
    void OnDisable() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

// Invites a guest to link the account; shown only when the progress is unsaved.
class SaveProgressButton final : public IStartable {
public:
    engine::Handle<engine::Button> button;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

}
