#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/IStartable.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}

namespace qb {

class BadgeNotification;
class CountdownText;

// The lobby's lucky-wheel button. Until the player has played the tables the free wheel
// asks for, it shows the count so far and a tap tells how many are left; then it shows
// the time to the next free spin, or the claim button once one is there.
class LobbyLuckyWheelButton final : public engine::Component {
public:
    static constexpr const char* HandsCounterFormat = "{0} / {1}";
    static constexpr const char* LockedFormat = "Play {0} hands to unlock!";
    static constexpr float PopupInSeconds = 0.4f;
    static constexpr float PopupHoldSeconds = 2;
    static constexpr float PopupOutSeconds = 0.5f;

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> textHandsCounter;
    engine::Handle<CountdownText> countdown;
    engine::Handle<engine::GameObject> claimButton;
    engine::Handle<engine::GameObject> counterBackground;
    engine::Handle<engine::CanvasGroup> lockedPopup;
    engine::Handle<engine::Text> textLockedPopup;

    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Shown();
    void OnClick();
    void ShowLockedPopup();

    bool _started { false };
    engine::SubscriptionSet _subscriptions;
};

// The common pattern of the lobby's state-carrying buttons: refreshed from its manager
// whenever shown, and again on the manager's event while enabled.
class LobbyStateButton : public IStartable {
public:
    virtual void Refresh() = 0;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { Refresh(); }
    void WhenEnabled() override { _subscriptions += Listen(); }
    void WhenDisabled() override { _subscriptions.Reset(); }
    // The manager event that calls for a refresh.
    virtual engine::Subscription Listen() = 0;

private:
    engine::SubscriptionSet _subscriptions;
};

// The count of friends online.
class LobbyFriendsButton final : public LobbyStateButton {
public:
    engine::Handle<BadgeNotification> badge;
    void Refresh() override;

protected:
    engine::Subscription Listen() override;
};

// "READY" while today's reward waits, else the time to the next one.
class LobbyDailyBonusButton final : public LobbyStateButton {
public:
    static constexpr const char* ReadyText = "READY";
    engine::Handle<CountdownText> countdown;
    void Refresh() override;

protected:
    engine::Subscription Listen() override;
};

// The player's VIP tier in Roman figures.
class LobbyVipButton final : public LobbyStateButton {
public:
    engine::Handle<engine::Text> textTier;
    void Refresh() override;

protected:
    engine::Subscription Listen() override;
};

// The unread messages: counted once, at the first start; shown or hidden on each visit.
class LobbyInboxButton final : public IStartable {
public:
    engine::Handle<BadgeNotification> badge;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

// Warns a guest whose progress is not linked to an account, from each sign-in on; a tap
// on the picture puts the warning away.
class LobbyProfileButton final : public IStartable {
public:
    engine::Handle<engine::Button> button;
    engine::Handle<BadgeNotification> linkWarning;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

// A badge for challenges not yet seen and a glow while a completed one waits to be claimed.
class LobbyQuestsButton final : public LobbyStateButton {
public:
    engine::Handle<BadgeNotification> badge;
    engine::Handle<engine::GameObject> rewardGlow;
    void Refresh() override;

protected:
    engine::Subscription Listen() override;
};

// The keys held, with sparkles, once they are enough for a vault.
class LobbyRewardCenterButton final : public LobbyStateButton {
public:
    engine::Handle<BadgeNotification> badge;
    engine::Handle<engine::GameObject> particles;
    void Refresh() override;

protected:
    engine::Subscription Listen() override;
};

// The watch-and-win ladder's steps left, until it is completed.
class LobbyRewardedAdButton final : public LobbyStateButton {
public:
    engine::Handle<BadgeNotification> badge;
    void Refresh() override;

protected:
    void WhenStarted() override;
    engine::Subscription Listen() override;
};

// The lobby's piggy-bank button: a badge while the piggy can be broken and the hammer
// swinging at it once it is full. It opens the piggy bank.
class LobbyPiggyBankButton final : public IStartable {
public:
    engine::Handle<BadgeNotification> badge;
    engine::Handle<engine::GameObject> hammer;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

}
