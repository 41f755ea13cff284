/*
 * Decides which top-right buttons a player sees from the number of tables played. Each widget
 * makes that choice when it is added to the scene; only the lucky wheel also listens for changes
 * while enabled, to keep its counter and locked flag current. Its tooltip runs as a coroutine
 * started by a press.
 */
#include "table/screen/TableTopRightButtons.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "table/screen/PiggyBankButton.h"
#include "ui/UiTweens.h"

#include <string>

namespace qb {

namespace {

// Without a user the count is 0, so the player is treated as a newcomer.
int TablesPlayed()
{
    const auto* user = UserManager::Instance();
    return user ? user->TablesPlayed() : 0;
}

}

// ---------------------------------------------------------------- lucky wheel

void TableLuckyWheelButton::WhenEnabled()
{
    _subscriptions += UserManager::OnTablesPlayedUpdated.Subscribe([this](int tablesPlayed) { OnTablesPlayedUpdated(tablesPlayed); });
    // buttonMain has to be set before the widget is enabled, or presses go unheard.
    if (buttonMain)
        _subscriptions += buttonMain->OnClick.Subscribe([this] { engine::FireAndForget(ShowTooltip(), "TableLuckyWheelButton.ShowTooltip"); });
}

void TableLuckyWheelButton::WhenDisabled()
{
    // The handlers capture this widget; dropping them here also keeps a second enabling from
    // doubling them.
    _subscriptions.Reset();
    if (lockedGroup)
        lockedGroup->SetAlpha(0);
}

void TableLuckyWheelButton::WhenAddedToScene()
{
    const int tablesPlayed = TablesPlayed();
    _isFreeLuckyWheelLocked = LuckyWheelRules::IsFreeLuckyWheelLocked(tablesPlayed);
    Helpers::SetActive(buttonMain.Get(), _isFreeLuckyWheelLocked);
    if (lockedGroup)
        lockedGroup->SetAlpha(0);
    if (_isFreeLuckyWheelLocked)
        WriteCounter(tablesPlayed);
}

// The button stays until the table is next shown, so a wheel unlocked during the game
// says so on the spot.
void TableLuckyWheelButton::OnTablesPlayedUpdated(int tablesPlayed)
{
    const bool wasLocked = _isFreeLuckyWheelLocked;
    _isFreeLuckyWheelLocked = LuckyWheelRules::IsFreeLuckyWheelLocked(tablesPlayed);
    // Going from 9 to 10 lands here; returning early keeps the counter from overwriting the
    // unlocked text.
    if (wasLocked && !_isFreeLuckyWheelLocked) {
        if (textCounter)
            textCounter->SetText(UnlockedText);
        return;
    }
    WriteCounter(tablesPlayed);
}

void TableLuckyWheelButton::WriteCounter(int tablesPlayed)
{
    if (textCounter)
        textCounter->SetText(std::to_string(tablesPlayed) + " / " + std::to_string(LuckyWheelRules::HandsRequiredToUnlockFreeSpin));
}

engine::Task<> TableLuckyWheelButton::ShowTooltip()
{
    if (!lockedGroup)
        co_return;
    if (textHandsRequired)
        textHandsRequired->SetText(_isFreeLuckyWheelLocked
                ? "Play " + std::to_string(LuckyWheelRules::HandsLeftToUnlockLuckyWheel(TablesPlayed())) + " hands to unlock!"
                : std::string("Spins are ready at the lobby!"));
    // The widget may be gone after the wait, so only this local handle is used from there on, and
    // checked again.
    engine::Handle<engine::CanvasGroup> tooltip = lockedGroup;
    UiTweens::Stop(tooltip.Get());
    tooltip->SetAlpha(0);
    co_await UiTweens::Fade(tooltip.Get(), 1, TooltipInSeconds);
    // Not awaited: the tooltip holds for 2 seconds, then fades by itself.
    if (tooltip)
        UiTweens::Fade(tooltip.Get(), 0, TooltipOutSeconds).SetDelay(TooltipHold);
}

// ---------------------------------------------------------------- top right and how-to

void TableTopRightButtons::WhenAddedToScene()
{
    const int tablesPlayed = TablesPlayed();
    // At 9 tables the how-to button shows, at 10 the piggy bank.
    Helpers::SetActive(buttonHowTo.Get(), tablesPlayed < ExperiencedFrom);
    Helpers::SetActive(piggyBankButton.Get(), tablesPlayed >= ExperiencedFrom);
}

// Strictly more than ten: the first count that shows it is 11.
void TableHowToButton::WhenAddedToScene() { Helpers::SetActive(content.Get(), TablesPlayed() > ShownAfter); }

}
