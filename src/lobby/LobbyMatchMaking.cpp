/*
 * Runs the matchmaking overlay from the first search to the start of a game. Show fills the
 * player's own slot, sets the opponent slot searching and arms a delayed request for a bot;
 * MatchReady fills the opponent slot and changes the state, which cancels the bot request and
 * starts the countdown. The timers and the sliding strips are chains in which each step schedules
 * the next, so ending one means killing the pending call or setting a flag that the next step
 * checks. The ready marks follow GameManager's event, not the button click.
 */
#include "lobby/LobbyMatchMaking.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/CollectionExtensions.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyManager.h"
#include "net/LobbyServices.h"
#include "table/model/GameManager.h"
#include "ui/FacebookImageLoader.h"
#include "ui/UiTweens.h"

#include <fmt/format.h>

#include <chrono>
#include <random>

namespace qb {

using engine::Color;

namespace {

// Each caller keeps the result in its own function-level static, so it is seeded once, on first
// use, and later draws continue the same sequence.
std::mt19937 TimeSeededRandom()
{
    return std::mt19937(static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

}

// ---------------------------------------------------------------- avatar

void LobbyMatchMakingAvatar::SetIsWaiting(bool waiting)
{
    // Only the change from idle to waiting starts the timer; a repeated true must not start a
    // second chain of StepDots calls beside the first.
    const bool started = waiting && !_isWaiting;
    _isWaiting = waiting;
    if (started) {
        _dots = 1;
        _dotsTimer = engine::DelayedCall(DotsInterval, [this] { StepDots(); });
    }
}

void LobbyMatchMakingAvatar::StepDots()
{
    if (!_isWaiting)
        return;
    if (textName)
        textName->SetText("Searching" + DotsText());
    // DotsText adds one to _dots, so starting from 1 the name shows two dots, then three, then
    // one, and round again.
    _dots = (_dots + 1) % 3;
    _dotsTimer = engine::DelayedCall(DotsInterval, [this] { StepDots(); });
}

void LobbyMatchMakingAvatar::SetWaiting()
{
    // Must be cleared before ScrollStep runs below, which returns at once while the flag is set.
    _isInterrupted = false;
    if (textName)
        textName->SetText("Searching...");
    SetIsWaiting(true);
    if (profileImage)
        profileImage->SetColor({ 1, 1, 1, 0 });
    if (textInitial)
        textInitial->SetText("");
    Helpers::SetActive(textChips.Get(), false);
    Helpers::SetActive(iconReady.Get(), false);
    Helpers::SetActive(strip1.Get(), true);
    Helpers::SetActive(strip2.Get(), true);
    ScrollStep(true);
}

// Two strips take turns sliding through the slot, so the search looks like a reel.
void LobbyMatchMakingAvatar::ScrollStep(bool first)
{
    if (_isInterrupted || !strip1 || !strip2)
        return;
    auto* leading = first ? strip1.Get() : strip2.Get();
    auto* trailing = first ? strip2.Get() : strip1.Get();
    // With a travel of 200 the leading strip goes from 0 to 200 while the trailing one goes from
    // -200 to 0. The trailing strip thus ends where the next step places its leader, and the swap
    // shows no jump.
    leading->SetAnchoredPosition({ 0, 0 });
    trailing->SetAnchoredPosition({ 0, -stripTravel });
    UiTweens::MoveLocal(trailing, { 0, 0, 0 }, stepDuration).SetEase(engine::Ease::Linear);
    // Only one of the two tweens carries the completion callback; otherwise each step would start
    // two more.
    UiTweens::MoveLocal(leading, { 0, stripTravel, 0 }, stepDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, first] { ScrollStep(!first); });
}

void LobbyMatchMakingAvatar::StopStrips()
{
    for (auto* strip : { strip1.Get(), strip2.Get() })
        if (strip) {
            UiTweens::Stop(strip);
            Helpers::SetActive(strip, false);
        }
}

void LobbyMatchMakingAvatar::SetPlayer(const std::string& name, int32_t playerId, const std::optional<std::string>& fbUid,
    int32_t avatarId, int64_t chips)
{
    _plId = playerId;
    SetIsWaiting(false);
    _dotsTimer.Kill();
    if (textName)
        textName->SetText(name);
    if (textInitial)
        textInitial->SetText(name.empty() ? "?" : name.substr(0, 1));
    if (profileImage) {
        if (auto* loader = profileImage->Owner()->GetComponent<FacebookImageLoader>())
            loader->Load(fbUid.value_or(""), avatarId);
        profileImage->SetColor({ 1, 1, 1, 0 });
        // Without a picture the initial stays in view.
        if (profileImage->GetSprite())
            UiTweens::Colour(profileImage.Get(), { 1, 1, 1, 1 }, 0.5f);
    }
    Helpers::SetActive(iconReady.Get(), false);
    // Set before the strips are stopped, so a completion callback that still runs finds the flag
    // and starts no further slide.
    _isInterrupted = true;
    StopStrips();
    Helpers::SetActive(textChips.Get(), true);
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(chips));
}

// Grows the icon from nothing to scale 1, which is ReadyGrownScale (0.5) doubled. The earlier
// tween is stopped first so that two tweens do not drive the same scale.
void LobbyMatchMakingAvatar::SetReady(bool ready)
{
    if (!iconReady)
        return;
    UiTweens::Stop(iconReady.Get());
    iconReady->SetLocalScale({ 0, 0, 0 });
    Helpers::SetActive(iconReady.Get(), ready);
    UiTweens::Scale(iconReady.Get(), ReadyGrownScale * 2, 0.5f).SetEase(engine::Ease::OutBounce);
}

void LobbyMatchMakingAvatar::Reset()
{
    _plId = 0;
    if (textName)
        textName->SetText("");
    if (profileImage)
        if (auto* loader = profileImage->Owner()->GetComponent<FacebookImageLoader>())
            loader->Reset();
    _isInterrupted = true;
    SetIsWaiting(false);
    _dotsTimer.Kill();
}

// The pending call captures this, so it must not outlive the avatar.
void LobbyMatchMakingAvatar::OnDestroy() { _dotsTimer.Kill(); }

// ---------------------------------------------------------------- overlay

const std::vector<std::string>& LobbyMatchMaking::GameTips()
{
    static const std::vector<std::string> tips {
        "Tip: Watch your opponent's discards; they reveal their strategy.",
        "Tip: Practice patience; Gin Rummy combines skill and luck.",
        "Tip: As the game progresses, adjust your strategy. If you're leading, play defensively; if behind, take calculated risks to catch up.",
        "Tip: If you're nearing a win, discard cards that are unlikely to help your opponent. Minimize the risk of providing them with useful cards.",
        "Tip: A player can only knock when the total point value of their unmatched cards (deadwood) is 10 points or less.",
        "Tip: Use standard scoring for unmatched cards: face cards (10 points), aces (1 point), and numbered cards (face value).",
        "Tip: The Ace is always considered low in Gin Rummy. You can create a set with Ace-2-3, but you cannot form a set like Queen-King-Ace.",
        "Tip: When the game finishes, the more score difference you have, the more chips you win. Aim to have a big difference in score for a strong victory.",
        "Tip: Playing with Jokers adds more risk, speed, and excitement to the game. Give it a shot when you feel ready.",
        "Tip: Quillbrook offers numerous mini-games, providing an enjoyable way to earn extra chips for free. Make sure to take advantage of that.",
        "Tip: A win streak for players is indicated by the flame icon in their avatar.",
    };
    return tips;
}

// A match found in the frame the overlay opened has already started its countdown,
// which the first start must not hide.
void LobbyMatchMaking::WhenStarted()
{
    if (_currentState != MatchMakingState::InCountdown)
        Helpers::SetActive(startingContainer.Get(), false);
}

// The handlers capture this and are kept only while the overlay is enabled; WhenDisabled drops
// them, so enabling it again does not double them.
void LobbyMatchMaking::WhenEnabled()
{
    if (buttonLeave)
        _subscriptions += buttonLeave->OnClick.Subscribe([this] { OnClickLeave(); });
    if (buttonReady)
        _subscriptions += buttonReady->OnClick.Subscribe([this] { OnClickReady(); });
    _subscriptions += GameManager::OnPlayerReady.Subscribe([this](int32_t id) { PlayerReady(id); });
}

void LobbyMatchMaking::WhenDisabled()
{
    _subscriptions.Reset();
    StopCountdown();
    for (auto* avatar : { avatarSelf.Get(), avatarOpponent.Get() })
        if (avatar)
            avatar->Reset();
}

void LobbyMatchMaking::Show(const GameTemplateRef& gameTemplate)
{
    if (!gameTemplate)
        return;
    _gameTemplateData = gameTemplate;
    Owner()->SetActive(true);
    textCost->SetText(Helpers::ToCurrency(gameTemplate->Cost));
    textTargetPoints->SetText(std::to_string(gameTemplate->TargetPoints));
    if (auto* user = UserManager::Instance(); user && avatarSelf)
        avatarSelf->SetPlayer(user->Username.value_or(""), user->ProfileId, user->FbUid, user->AvatarId(), user->Chips());
    if (avatarOpponent)
        avatarOpponent->SetWaiting();
    _isReady = false;
    Helpers::SetActive(buttonLeave.Get(), true);
    buttonLeave->SetInteractable(true);
    Helpers::SetActive(buttonReady.Get(), false);
    _currentState = MatchMakingState::Waiting;
    // Comes before the tips and the bot delay are started, because StopCountdown ends both of
    // these too.
    StopCountdown();
    StartShowingGameTips();
    auto* lobby = LobbyManager::Instance();
    const int32_t botDelay = lobby ? lobby->MatchWithBotDelay : 0;
    _armedBotDelay.reset();
    if (botDelay <= 0)
        return;
    static std::mt19937 random = TimeSeededRandom();
    // Both bounds are inclusive, so with a bot delay of 5 and a jitter of 0 to 4 the request goes
    // out 5 to 9 seconds after Show. A delay of zero or less, or a missing LobbyManager, has
    // already returned above.
    const int jitter = std::uniform_int_distribution<int>(0, BotDelayJitterSeconds)(random);
    _armedBotDelay = botDelay + jitter;
    _virtualBotDelayedCall = engine::DelayedCall(float(*_armedBotDelay), [this] {
        _virtualBotDelayedCall = {};
        if (_currentState == MatchMakingState::Waiting && _gameTemplateData)
            LobbyServices::MatchWithBot(*_gameTemplateData);
    }, true);
}

// Without a user the own id counts as 0. Each player with another id is put in the opponent slot,
// so if there were several the last in the list would stay.
void LobbyMatchMaking::MatchReady(const TableData& table)
{
    const int32_t me = UserManager::Instance() ? UserManager::Instance()->ProfileId : 0;
    if (table.Players && avatarOpponent)
        for (const auto& player : *table.Players)
            if (player.Id != me) {
                avatarOpponent->MarkInterrupted();
                avatarOpponent->SetPlayer(player);
            }
    Helpers::SetActive(buttonLeave.Get(), false);
    Helpers::SetActive(buttonReady.Get(), true);
    buttonReady->SetInteractable(true);
    ChangeState(MatchMakingState::InCountdown);
}

void LobbyMatchMaking::Hide() { Owner()->SetActive(false); }

// Leaves the overlay visible but inert: the countdown, bot request and tips are stopped and
// neither button takes clicks. Show enables the leave button again, MatchReady the ready button.
void LobbyMatchMaking::CloseForGame()
{
    StopCountdown();
    Helpers::SetActive(startingContainer.Get(), false);
    if (textStarting)
        textStarting->SetText(std::to_string(CountdownSeconds));
    if (buttonLeave)
        buttonLeave->SetInteractable(false);
    if (buttonReady)
        buttonReady->SetInteractable(false);
}

void LobbyMatchMaking::ChangeState(MatchMakingState state)
{
    const MatchMakingState previous = _currentState;
    _currentState = state;
    if (textTitle)
        textTitle->SetText(state == MatchMakingState::Waiting ? "FINDING AN OPPONENT" : "OPPONENT FOUND");
    if (state == MatchMakingState::Waiting) {
        StopCountdown();
        StartShowingGameTips();
        return;
    }
    KillBotDelay();
    // A repeated change to InCountdown must not set a running count back to 10.
    if (previous == MatchMakingState::Waiting)
        StartCountdown();
}

// Kills only its own timer, so the tips keep rotating while the count runs.
void LobbyMatchMaking::StartCountdown()
{
    _countdown.Kill();
    Helpers::SetActive(startingContainer.Get(), true);
    _counter = CountdownSeconds;
    UpdateCountdownText(_counter);
    _countdown = engine::DelayedCall(1, [this] { CountdownTick(); });
}

// Runs once a second: after the initial 10 the label shows 9 down to 1, and the tenth call hides
// it. If the player's own ready event has not arrived by then, the ready request is sent for them.
void LobbyMatchMaking::CountdownTick()
{
    --_counter;
    if (_counter > 0) {
        UpdateCountdownText(_counter);
        _countdown = engine::DelayedCall(1, [this] { CountdownTick(); });
        return;
    }
    _countdown = {};
    Helpers::SetActive(startingContainer.Get(), false);
    engine::Debug::Log("Countdown is complete!");
    if (!_isReady)
        LobbyServices::PlayerReady();
}

// Also ends the bot request and the tips, but leaves _currentState unchanged. Callers that want
// either of them running must start it afterwards.
void LobbyMatchMaking::StopCountdown()
{
    Helpers::SetActive(startingContainer.Get(), false);
    _countdown.Kill();
    KillBotDelay();
    StopShowingGameTips();
}

void LobbyMatchMaking::KillBotDelay()
{
    _virtualBotDelayedCall.Kill();
    _virtualBotDelayedCall = {};
}

void LobbyMatchMaking::UpdateCountdownText(int value)
{
    if (!textStarting)
        return;
    textStarting->SetText(std::to_string(value));
    auto* rect = engine::RectTransform::Of(textStarting->Owner());
    UiTweens::Stop(rect);
    rect->SetLocalScale({ 0.5f, 0.5f, 0.5f });
    UiTweens::Scale(rect, 1, 0.3f).SetEase(engine::Ease::OutBack);
}

void LobbyMatchMaking::StartShowingGameTips()
{
    static std::mt19937 random = TimeSeededRandom();
    // Shuffles this overlay's own copy; walking it in order then shows each tip once before a
    // repeat.
    RandomExtensions::Shuffle(random, _gameTips);
    _tipIndex = 0;
    _tipRotation.Kill();
    if (_gameTips.empty()) {
        Helpers::SetActive(textGameTip.Get(), false);
        return;
    }
    Helpers::SetActive(textGameTip.Get(), true);
    ShowTip();
}

// Needs a non-empty list, since it indexes the list and later divides by its size;
// StartShowingGameTips checks this first.
void LobbyMatchMaking::ShowTip()
{
    engine::Debug::Log(fmt::format("Showing tip {} = {}", _tipIndex, _gameTips[_tipIndex]));
    if (textGameTip) {
        UiTweens::Stop(textGameTip.Get());
        textGameTip->SetText(_gameTips[_tipIndex]);
        Color colour = textGameTip->GetColor();
        textGameTip->SetColor({ colour.r, colour.g, colour.b, 0 });
        UiTweens::Colour(textGameTip.Get(), { colour.r, colour.g, colour.b, 1 }, 0.5f);
    }
    _tipRotation = engine::DelayedCall(TipSeconds, [this] {
        // With 11 tips, index 10 is followed by 0, so a full round takes 66 seconds.
        _tipIndex = (_tipIndex + 1) % _gameTips.size();
        ShowTip();
    });
}

void LobbyMatchMaking::StopShowingGameTips()
{
    Helpers::SetActive(textGameTip.Get(), false);
    _tipRotation.Kill();
}

// Sends the request without hiding the overlay or changing the state. The button is disabled so
// that further clicks send nothing until Show enables it again.
void LobbyMatchMaking::OnClickLeave()
{
    StopCountdown();
    KillBotDelay();
    StopShowingGameTips();
    buttonLeave->SetInteractable(false);
    if (_gameTemplateData)
        LobbyServices::LeaveMatchMaking(*_gameTemplateData);
}

// Only sends the request; the icon, the button and _isReady change when PlayerReady receives the
// event.
void LobbyMatchMaking::OnClickReady() { LobbyServices::PlayerReady(); }

// Matches the id against the two slots, the own one first. An id found in neither is logged and
// changes nothing.
void LobbyMatchMaking::PlayerReady(int32_t playerId)
{
    if (avatarSelf && playerId == avatarSelf->PlId()) {
        avatarSelf->SetReady(true);
        buttonReady->SetInteractable(false);
        _isReady = true;
    } else if (avatarOpponent && playerId == avatarOpponent->PlId()) {
        avatarOpponent->SetReady(true);
    } else {
        engine::Debug::LogError("This shouldn't happen!");
    }
}

}
