#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}

namespace qb {

class PiggyBankButton;

// The free lucky wheel unlocks after this many tables played.
struct LuckyWheelRules final {
    static constexpr int HandsRequiredToUnlockFreeSpin = 10;

    static bool IsFreeLuckyWheelLocked(int tablesPlayed) { return tablesPlayed < HandsRequiredToUnlockFreeSpin; }
    static int HandsLeftToUnlockLuckyWheel(int tablesPlayed) { return HandsRequiredToUnlockFreeSpin - tablesPlayed; }
};

// Counts the tables played towards the free lucky wheel while it is locked; a press
// tells, in a tooltip, how many hands are left or that the spins wait in the lobby. The
// widget hides its button rather than its own object, so it hears the next showing.
class TableLuckyWheelButton final : public IStartable {
public:
    static constexpr float TooltipInSeconds = 0.4f;
    static constexpr float TooltipOutSeconds = 0.5f;
    static constexpr float TooltipHold = 2;
    static constexpr const char* UnlockedText = "Unlocked!";

    // Scene settings.
    engine::Handle<engine::Button> buttonMain;
    engine::Handle<engine::Text> textCounter;
    engine::Handle<engine::Text> textHandsRequired;
    engine::Handle<engine::CanvasGroup> lockedGroup;

    bool IsFreeLuckyWheelLocked() const { return _isFreeLuckyWheelLocked; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void OnTablesPlayedUpdated(int tablesPlayed);
    void WriteCounter(int tablesPlayed);
    engine::Task<> ShowTooltip();

    bool _isFreeLuckyWheelLocked { true };
    engine::SubscriptionSet _subscriptions;
};

// Which of the top-right buttons a player sees, by the tables played: the how-to button
// for newcomers, the piggy bank from the tenth table on.
class TableTopRightButtons final : public IStartable {
public:
    static constexpr int ExperiencedFrom = 10;

    // Scene settings.
    engine::Handle<engine::Button> buttonHowTo;
    engine::Handle<PiggyBankButton> piggyBankButton;
    engine::Handle<TableLuckyWheelButton> tableLuckyWheelButton;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

// The how-to button kept for players past their first ten tables. Like the lucky wheel,
// it hides its content rather than its own object, so it hears the next showing.
class TableHowToButton final : public IStartable {
public:
    static constexpr int ShownAfter = 10;

    // Scene settings.
    engine::Handle<engine::GameObject> content;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

}
