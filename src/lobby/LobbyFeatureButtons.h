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
