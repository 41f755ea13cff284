/*
 * Runs the round banner as two routines that share one text and one background. Dealing starts the
 * round announcement; a pause between rounds, or a hand that ends with no cards left, starts the
 * countdown, which stops the announcement first. Text is set large by ShowText and then shrunk by
 * awaited tweens, while background fades run alongside unawaited. The countdown ends by asking the
 * server to resume, either through FinishBetweenRounds or, when it finds the ending already
 * cancelled, right after ResetAnimation.
 */
#include "table/screen/TableInformer.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"
#include "ui/UiTweens.h"

namespace qb {

using engine::Ease;

namespace {

void LightImpact()
{
    if (auto* vibration = VibrationManager::Instance())
        vibration->LightImpact();
}

}

void TableInformer::WhenAwake()
{
    if (textRound)
        _textTransform = engine::RectTransform::Of(textRound->Owner());
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
        auto* game = GameManager::Instance();
        if (state == GameState::DealingCards && game)
            Run(_roundStart, AnimateRoundStart(game->Session().CurrentRound, game->MyTurn()), "AnimateRoundStart");
        else if (state == GameState::BetweenRounds)
            StartBetweenRounds(false);
    });
    // A hand that runs out of cards starts the countdown from its result, with its own wording;
    // other endings wait for the BetweenRounds state.
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef& response) {
        if (response && response->EndType == GameEndType::NoCardsLeft)
            StartBetweenRounds(true);
    });
    Owner()->SetActive(true);
}

// The banner is hidden by zero alpha and zero scale, not by switching objects off, so the tweens
// can bring it in from there.
void TableInformer::WhenStarted()
{
    if (background)
        background->SetAlpha(0);
    if (_textTransform)
        _textTransform->SetLocalScale({ 0, 0, 0 });
}

void TableInformer::OnDestroy()
{
    _subscriptions.Reset();
    // Both routines use this object's members across their waits, so they must not outlive it.
    engine::Routines::Stop(_roundStart);
    engine::Routines::Stop(_betweenRounds);
}

// A new announcement replaces the one still running.
void TableInformer::Run(engine::RoutineHandle& slot, engine::Task<> task, const char* name)
{
    engine::Routines::Stop(slot);
    slot = engine::Routines::Start(std::move(task), name);
}

// The countdown owns the banner: a round announcement still running gives way.
void TableInformer::StartBetweenRounds(bool noCardsLeft)
{
    engine::Routines::Stop(_roundStart);
    Run(_betweenRounds, AnimateBetweenRounds(noCardsLeft), "AnimateBetweenRounds");
}

void TableInformer::ShowText(const std::string& text, float scale)
{
    if (textRound)
        textRound->SetText(text);
    if (!_textTransform)
        return;
    // A tween still running would go on writing its own scale over the one set next.
    UiTweens::Stop(_textTransform.Get());
    _textTransform->SetLocalScale({ scale, scale, scale });
}

void TableInformer::FadeBackground(float alpha, Ease ease)
{
    if (background)
        UiTweens::Fade(background.Get(), alpha, DurationFirst).SetEase(ease);
}

// With the text in place this takes 2.25 seconds: the round number shrinks for 0.5 and 0.5, a gap
// of 0.25 follows, then who starts for 0.5 and 0.5.
engine::Task<> TableInformer::AnimateRoundStart(int32_t round, bool isPlayersTurn)
{
    try {
        if (background) {
            UiTweens::Stop(background.Get());
            background->SetAlpha(0);
        }
        FadeBackground(backgroundTargetAlpha, Ease::OutExpo);
        ShowText(engine::Localization::Get("Table.RoundNumber", { std::to_string(round) }), GrownScale);
        if (!_textTransform)
            co_return;
        co_await UiTweens::Scale(_textTransform.Get(), 1, DurationFirst).SetEase(Ease::OutExpo);
        co_await UiTweens::Scale(_textTransform.Get(), 0, DurationFirst).SetEase(Ease::InExpo);
        // The divisor is a double, so 250 gives 0.25 seconds; whole-number division would give 0.
        co_await engine::Delay(DelayBetween / 1000.0);
        ShowText(engine::Localization::Get(isPlayersTurn ? "Table.YouStart" : "Table.OpponentStarts"), GrownScale);
        LightImpact();
        co_await UiTweens::Scale(_textTransform.Get(), 1, DurationFirst).SetEase(Ease::OutExpo);
        // Not awaited, so the background fades out together with the last shrink of the text.
        FadeBackground(0, Ease::InExpo);
        co_await UiTweens::Scale(_textTransform.Get(), 0, DurationFirst).SetEase(Ease::InExpo);
        if (textRound)
            textRound->SetText("");
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "AnimateRoundStart");
    }
}

// Every path that does not fail otherwise sends "tb_1" once: uncancelled after the count,
// and when the hand's ending is cancelled, at once.
engine::Task<> TableInformer::AnimateBetweenRounds(bool noCardsLeft)
{
    auto* game = GameManager::Instance();
    if (!game)
        co_return;
    const engine::CancellationToken token = game->EndingAnimationCancellationToken();
    try {
        // Cancelled before it began: the banner is cleared and the server asked at once, with no
        // animation.
        if (game->WasEndingAnimationCancellationRequested()) {
            ResetAnimation();
            TableServices::ResumeGame();
            co_return;
        }
        if (background) {
            UiTweens::Stop(background.Get());
            background->SetAlpha(0);
        }
        FadeBackground(backgroundTargetAlpha, Ease::OutExpo);
        ShowText(engine::Localization::Get(noCardsLeft ? "Table.NoCardsLeft" : "Table.NewRoundStartsIn"), GrownScale);
        LightImpact();
        if (_textTransform) {
            co_await UiTweens::Scale(_textTransform.Get(), 1, DurationFirst).SetEase(Ease::OutExpo).WithCancellation(token);
            // Holds the text at normal size for half a second before it shrinks away.
            co_await engine::Delay(DurationFirst, token);
            co_await UiTweens::Scale(_textTransform.Get(), 0, DurationFirst).SetEase(Ease::InSine).WithCancellation(token);
        }
        // Each number lasts one second, going from scale 5 to 2 and then to 0, so 3, 2 and 1 take
        // three seconds after the opening text.
        for (_count = CountdownTimeSeconds; _count > 0; --_count) {
            // Catches a cancellation that no wait has thrown for. The return skips
            // FinishBetweenRounds, which would ask the server a second time.
            if (token.IsCancellationRequested()) {
                ResetAnimation();
                TableServices::ResumeGame();
                co_return;
            }
            ShowText(std::to_string(_count), NumberGrownScale);
            if (auto* sound = SoundManager::Instance())
                sound->PlaySound(SoundKey::GameStartCountdownTick);
            LightImpact();
            if (_textTransform) {
                co_await UiTweens::Scale(_textTransform.Get(), NumberSmallScale, DurationFirst).SetEase(Ease::OutExpo).WithCancellation(token);
                co_await UiTweens::Scale(_textTransform.Get(), 0, DurationFirst).SetEase(Ease::InExpo).WithCancellation(token);
            } else {
                // Keeps the one-second pace when there is no text to animate.
                co_await engine::Delay(2 * DurationFirst, token);
            }
        }
    } catch (const engine::OperationCanceled&) {
        // Not rethrown: a cancelled wait falls through to FinishBetweenRounds, so the next hand is
        // still asked for.
        engine::Debug::LogWarning("OperationCancelled at AnimateBetweenRounds");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "AnimateBetweenRounds");
        co_return;
    }
    FinishBetweenRounds();
}

void TableInformer::FinishBetweenRounds()
{
    if (_textTransform)
        _textTransform->SetLocalScale({ 0, 0, 0 });
    if (textRound)
        textRound->SetText("");
    // The fade is only started here; the request goes out without waiting for it.
    FadeBackground(0, Ease::InExpo);
    TableServices::ResumeGame();
}

// Clears the banner at once, where FinishBetweenRounds fades it, and sends nothing: the caller
// asks the server itself. Tweens are stopped first so they cannot undo the reset.
void TableInformer::ResetAnimation()
{
    if (_textTransform) {
        UiTweens::Stop(_textTransform.Get());
        _textTransform->SetLocalScale({ 0, 0, 0 });
    }
    if (background) {
        UiTweens::Stop(background.Get());
        background->SetAlpha(0);
    }
    if (textRound)
        textRound->SetText("");
}

}
