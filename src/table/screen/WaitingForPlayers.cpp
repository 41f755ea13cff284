/*
 * Runs the panel shown before a game starts, as a small state machine: waiting for an opponent,
 * players at the table, or ready and waiting for the others. Events from the game recompute or
 * reapply the state, and applying it sets the buttons and starts or stops three timers: the
 * waiting text, a delayed bot invitation and the ready countdown. A countdown that runs out
 * reports the player ready just as the button does. The start of the game fades the panel out and
 * deactivates it, and disabling stops whatever is still running.
 */
#include "table/screen/WaitingForPlayers.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/LobbyServices.h"
#include "net/TableServices.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/screen/TableLobby.h"
#include "ui/UiTweens.h"

#include <fmt/format.h>

#include <chrono>
#include <random>

namespace qb {

namespace {

constexpr std::string_view StateName(WaitingForPlayers::WaitingForPlayerState state)
{
    switch (state) {
    case WaitingForPlayers::WaitingForPlayerState::WaitingForOpponent: return "WaitingForOpponent";
    case WaitingForPlayers::WaitingForPlayerState::PlayersInTable: return "PlayersInTable";
    case WaitingForPlayers::WaitingForPlayerState::ReadyWaitingOthers: return "ReadyWaitingOthers";
    }
    return "Unknown";
}

// Both bounds can be drawn, and low must not exceed high. The generator is static, so it is seeded
// once, at the first draw.
int DrawUniform(int low, int high)
{
    static std::mt19937 random(static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<int>(low, high)(random);
}

}

void WaitingForPlayers::WhenAwake()
{
    _canvasGroup = GetComponent<engine::CanvasGroup>();
}

void WaitingForPlayers::WhenEnabled()
{
    _subscriptions += GameManager::OnPlayersUpdated.Subscribe([this](bool) { RefreshState(); });
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] {
        // A show animation may still be running; both drive the group's alpha, so it has to stop
        // first.
        engine::Routines::Stop(_animation);
        _animation = engine::Routines::Start(AnimateHide(), "WaitingForPlayers.AnimateHide");
    });
    // Reapplies the current state without choosing it anew. With players at the table this reads
    // the ready flag again and ends the countdown once it is set.
    _subscriptions += GameManager::OnPlayerReady.Subscribe([this](int32_t) { OnStateChanged(); });
    _subscriptions += ActionDispatcher::WhenTableResumeFailed.Subscribe([this](int32_t) { RefreshState(); });
    if (buttonReady)
        _subscriptions += buttonReady->OnClick.Subscribe([this] { OnClickReady(); });
    if (buttonLeave)
        _subscriptions += buttonLeave->OnClick.Subscribe([] { TableServices::Leave(); });
}

// The flags are cleared along with the routines, so the next showing starts its countdown and
// waiting text afresh.
void WaitingForPlayers::WhenDisabled()
{
    _subscriptions.Reset();
    _isWaitingForOpponent = false;
    StopWaitingText();
    StopReadyCountdown();
    KillBotDelay();
    engine::Routines::Stop(_animation);
}

// The routines and the delayed call refer to this object or its table, so they are stopped here
// too before it goes.
void WaitingForPlayers::OnDestroy()
{
    _subscriptions.Reset();
    engine::Routines::Stop(_countdown);
    engine::Routines::Stop(_waitingText);
    engine::Routines::Stop(_animation);
    _virtualBotDelayedCall.Kill();
}

void WaitingForPlayers::WhenAddedToScene()
{
    engine::Routines::Stop(_animation);
    _animation = engine::Routines::Start(AnimateShow(), "WaitingForPlayers.AnimateShow");
    RefreshState();
}

// A missing game manager counts as waiting for an opponent. The third state is not chosen here but
// set through SetCurrentState, and the next RefreshState replaces it.
WaitingForPlayers::WaitingForPlayerState WaitingForPlayers::ChooseState() const
{
    auto* game = GameManager::Instance();
    return !game || game->IsWaitingForPlayers() ? WaitingForPlayerState::WaitingForOpponent : WaitingForPlayerState::PlayersInTable;
}

// Applies the state even if it hasn't changed, so OnStateChanged must cope with being run
// repeatedly for the same state.
void WaitingForPlayers::RefreshState()
{
    _currentState = ChooseState();
    OnStateChanged();
}

void WaitingForPlayers::SetCurrentState(WaitingForPlayerState state)
{
    _currentState = state;
    OnStateChanged();
}

// Leave sits opposite Ready when both show, and in the middle on its own.
void WaitingForPlayers::ShowReadyButton(bool shown)
{
    Helpers::SetActive(buttonReady.Get(), shown);
    if (!buttonReady || !buttonLeave)
        return;
    auto* ready = buttonReady->Owner()->GetComponent<engine::RectTransform>();
    auto* leave = buttonLeave->Owner()->GetComponent<engine::RectTransform>();
    // Mirrors the x of the ready button: with Ready at 200, Leave goes to -200, and to 0 when it
    // stands alone. Its y is kept.
    if (ready && leave)
        leave->SetAnchoredPosition({ shown ? -ready->AnchoredPosition().x : 0, leave->AnchoredPosition().y });
}

void WaitingForPlayers::OnStateChanged()
{
    engine::Debug::Log(fmt::format("Current State is {}", StateName(_currentState)));
    auto* game = GameManager::Instance();
    switch (_currentState) {
    case WaitingForPlayerState::WaitingForOpponent:
        _numDots = 0;
        // Must be set before the routine starts, because WaitingText tests it first and would end
        // at once.
        _isWaitingForOpponent = true;
        StopReadyCountdown();
        StopWaitingText();
        _waitingText = engine::Routines::Start([this](engine::CancellationToken token) { return WaitingText(token); },
            "WaitingForPlayers.WaitingText");
        ShowReadyButton(false);
        // The old call is dropped before a new one is made, so repeated refreshes restart the
        // delay instead of inviting several bots.
        KillBotDelay();
        StartBotInvite();
        Helpers::SetActive(vsImage.Get(), true);
        SetInteractable(buttonLeave.Get(), true);
        SetInteractable(buttonReady.Get(), true);
        break;
    case WaitingForPlayerState::PlayersInTable: {
        Helpers::SetActive(vsImage.Get(), false);
        KillBotDelay();
        _isWaitingForOpponent = false;
        StopWaitingText();
        const bool ready = game && game->IsPlayerReady();
        ShowReadyButton(true);
        SetInteractable(buttonReady.Get(), !ready);
        SetInteractable(buttonLeave.Get(), true);
        // The countdown runs just for a player who isn't ready yet. RestartCountdown ignores the
        // call while one is running, so further player updates don't reset the seconds.
        if (ready)
            StopReadyCountdown();
        else
            RestartCountdown();
        break;
    }
    case WaitingForPlayerState::ReadyWaitingOthers:
        StopReadyCountdown();
        SetInteractable(buttonReady.Get(), false);
        break;
    }
}

// ---------------------------------------------------------------- the bot

void WaitingForPlayers::StartBotInvite()
{
    const int32_t botDelay = TableLobbySeam->MatchWithBotDelay();
    // A delay of zero or less switches the invitation off.
    if (botDelay <= 0)
        return;
    // DrawBotDelayExtra, when set, replaces the random draw. The result is added to the base: a
    // delay of 10 with an extra of 3 invites after 13.
    const int extra = DrawBotDelayExtra ? DrawBotDelayExtra() : DrawUniform(BotDelayExtraMin, BotDelayExtraMax);
    _virtualBotDelayedCall = engine::DelayedCall(float(botDelay + extra), [] {
        engine::Debug::Log("Inviting bot!");
        TableServices::InviteBot();
    }, true);
}

void WaitingForPlayers::KillBotDelay() { _virtualBotDelayedCall.Kill(); }

// ---------------------------------------------------------------- the ready countdown

void WaitingForPlayers::RestartCountdown()
{
    if (_inCountdown)
        return;
    engine::Routines::Stop(_countdown);
    // Set before the start, since the loop in Countdown runs only while it is true.
    _inCountdown = true;
    _countdown = engine::Routines::Start([this](engine::CancellationToken token) { return Countdown(token); },
        "WaitingForPlayers.Countdown");
}

void WaitingForPlayers::StopReadyCountdown()
{
    // Clearing the flag also lets RestartCountdown begin a new count later.
    _inCountdown = false;
    engine::Routines::Stop(_countdown);
}

// From 3 it shows 3s, 2s and 1s for one tick each, then empties the label as the counter reaches
// 0; the next pass of the loop reports the player ready. Stopping the routine cancels the wait, so
// nothing is reported.
engine::Task<> WaitingForPlayers::Countdown(engine::CancellationToken token)
{
    SetInteractable(buttonReady.Get(), true);
    SetInteractable(buttonLeave.Get(), true);
    if (textWaitingForOpponent)
        textWaitingForOpponent->SetText(engine::Localization::Get("Table.WaitingPlayers.StartingGame"));
    _counter = CountdownSeconds;
    while (_inCountdown) {
        if (_counter <= 0) {
            LobbyServices::PlayerReady();
            _inCountdown = false;
            co_return;
        }
        engine::Debug::Log(fmt::format("Starting the game in {} seconds", _counter));
        UpdateCountText(_counter);
        co_await engine::Delay(CountdownTick, token);
        if (--_counter == 0 && textReadyCount)
            textReadyCount->SetText("");
    }
}

void WaitingForPlayers::UpdateCountText(int count)
{
    if (!textReadyCount)
        return;
    textReadyCount->SetText(fmt::format("{}s", count));
    auto* rect = engine::RectTransform::Of(textReadyCount->Owner());
    // The pulse of the previous second is stopped before the label jumps to 1.5 times its size and
    // settles back to 1 within half a second.
    UiTweens::Stop(rect);
    rect->SetLocalScale({ 1.5f, 1.5f, 1.5f });
    UiTweens::Scale(rect, 1, 0.5f).SetEase(engine::Ease::OutQuad);
}

// ---------------------------------------------------------------- the waiting text

engine::Task<> WaitingForPlayers::WaitingText(engine::CancellationToken token)
{
    while (_isWaitingForOpponent) {
        // The wait comes first, so the text appears one tick after the state begins.
        co_await engine::Delay(WaitingTextTick, token);
        if (textWaitingForOpponent)
            textWaitingForOpponent->SetText(
                engine::Localization::Get("Table.WaitingPlayers.WaitingOpponent") + std::string(DotExtensions[_numDots]));
        // Wraps to 0 after the last entry, which keeps the index inside DotExtensions.
        _numDots = (_numDots + 1) % DotExtensions.size();
    }
}

void WaitingForPlayers::StopWaitingText() { engine::Routines::Stop(_waitingText); }

// ---------------------------------------------------------------- buttons and animations

void WaitingForPlayers::OnClickReady()
{
    // Stopped first so the countdown can't report the player ready a second time after the click.
    StopReadyCountdown();
    SetInteractable(buttonReady.Get(), false);
    if (textReadyCount) {
        textReadyCount->SetText("");
        UiTweens::Stop(engine::RectTransform::Of(textReadyCount->Owner()));
    }
    LobbyServices::PlayerReady();
}

void WaitingForPlayers::SetInteractable(engine::Button* button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

engine::Task<> WaitingForPlayers::AnimateShow()
{
    try {
        if (vsImage) {
            UiTweens::Stop(vsImage.Get());
            // Shrunk to nothing before the panel fades in, so the image grows into view
            // afterwards, once the fade is done.
            vsImage->SetLocalScale({ 0, 0, 0 });
        }
        if (_canvasGroup) {
            UiTweens::Stop(_canvasGroup.Get());
            _canvasGroup->SetAlpha(0);
            co_await UiTweens::Fade(_canvasGroup.Get(), 1, 0.25f);
        }
        if (vsImage)
            co_await UiTweens::Scale(vsImage.Get(), VersusScale, 1).SetEase(engine::Ease::OutBack);
    } catch (const engine::OperationCanceled&) {
        // Caught ahead of the general handler, so a stopped animation passes on as a cancel and
        // isn't logged as an error.
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "WaitingForPlayers.AnimateShow");
    }
}

engine::Task<> WaitingForPlayers::AnimateHide()
{
    try {
        if (_canvasGroup)
            co_await UiTweens::Fade(_canvasGroup.Get(), 0, 0.25f);
        // Comes after the fade, since deactivating ends the display at once. Without a canvas
        // group the panel goes immediately.
        Owner()->SetActive(false);
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "WaitingForPlayers.AnimateHide");
    }
}

}
