/*
 * Plays the tutorial over the card table. A model event for a started step launches a coroutine
 * that speaks a text, loops a pointing hand and then opens the control the step needs; a second
 * event, for the step's execution, takes those hints away again. The dialogues draw their tokens
 * from one cancellation source, which disabling the view cancels and replaces. Blocker, button
 * states and card locks are shared between steps, so a step sets those it depends on before it
 * speaks. The builder at the end creates the widgets in code and hands the view the table's own
 * buttons and piles.
 */
#include "table/screen/TutorialView.h"

#include "engine/BuildScope.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "table/cards/Card.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <fmt/format.h>

namespace qb {

using engine::Vector2;
using engine::Vector3;

namespace {

std::string Localized(const std::string& key) { return engine::Localization::Get(key); }

}

// ---------------------------------------------------------------- the blocker

void TutorialBlocker::LetThrough(engine::Button* button)
{
    // A null button is ignored. Entries pile up until LetNoneThrough clears them; a button added
    // twice does no harm, because a click stops at the first match.
    if (button)
        _letThrough.emplace_back(button);
}

// The shield covers the table's buttons, so they don't receive the tap themselves. This finds the
// first registered button that still exists, is active and lies under the point, and hands it the
// event. A tap elsewhere ends here.
void TutorialBlocker::OnPointerClick(engine::PointerEventData& data)
{
    for (auto& handle : _letThrough) {
        auto* button = handle.Get();
        auto* rect = button ? engine::RectTransform::Of(button->Owner()) : nullptr;
        if (rect && button->Owner()->ActiveInHierarchy() && rect->ContainsScreenPoint(data.position)) {
            button->OnPointerClick(data);
            return;
        }
    }
}

// ---------------------------------------------------------------- life

void TutorialView::Awake()
{
    // The resting x is taken from the built layout before anything moves the figure. At rest on
    // 135, it hides at 135 - 400 = -265.
    if (croupier) {
        _croupierPositionX = croupier->AnchoredPosition().x;
        _croupierHiddenPositionX = _croupierPositionX - CroupierHiddenOffset;
    }
    // Without a tween, so the croupier is already out of view before the first slide-in.
    CroupierOut(false);
}

// On the first enabling IsStarted() is still false, so OnEnable leaves the scene setup to this
// method. Later enablings run it from OnEnable, which gives one setup per showing.
void TutorialView::Start()
{
    engine::Debug::Log("TutorialView Start");
    const auto logAim = [](const char* name, Vector2 at) { engine::Debug::LogWarning(fmt::format("{} = ({}, {})", name, at.x, at.y)); };
    // A missing button is logged as (0, 0), the fallback of ButtonPosition.
    logAim("_centerButtonUIPosition", ButtonPosition(buttonGin.Get()));
    logAim("_sortButtonUIPosition", ButtonPosition(sortButton.Get()));
    CroupierOut(true);
    HidePointer();
    SetIsStarted(true);
    OnAddedToScene();
}

// The subscriptions gather in one set, which OnDisable resets; without that a second showing would
// run each handler twice.
void TutorialView::OnEnable()
{
    _subscriptions += TutorialManager::OnTutorialStepStarted.Subscribe([this](int32_t step) { OnStepStarted(step); });
    _subscriptions += TutorialManager::OnGameExecutionStarted.Subscribe([this](int32_t step) { OnExecutionStarted(step); });
    _subscriptions += TutorialManager::OnCurrentTutorialStepUpdated.Subscribe([this] {
        if (auto* tutorial = TutorialManager::Instance(); tutorial && textCurrentStep)
            textCurrentStep->SetText(fmt::format("Step = {}", tutorial->CurrentTutorialStep()));
    });
    _subscriptions += TutorialManager::OnTutorialFinished.Subscribe([this] { Hide(); });
    // A sort that finishes during the pass step locks the cards again. In other steps the locks
    // stay as the dialogue set them.
    _subscriptions += SortingHelper::SortFinished.Subscribe([this](const std::vector<SortedGroup>&, const std::vector<CardData>&) {
        auto* tutorial = TutorialManager::Instance();
        if (tutorial && tutorial->CurrentTutorialStep() == TutorialStep::Pass)
            LockAllCards();
    });
    _subscriptions += Hand::OnRepositionComplete.Subscribe([this](const std::vector<Card*>& cards) { OnHandLaidOut(cards); });
    if (buttonExitTutorial)
        _subscriptions += buttonExitTutorial->OnClick.Subscribe([this] { OnClickExit(); });
    if (IsStarted())
        OnAddedToScene();
}

// Ends the dialogue that is waiting at this moment. The source is then replaced, because a
// cancelled one would hand the next showing tokens that are already cancelled, and its dialogues
// would stop at their first wait.
void TutorialView::OnDisable()
{
    _subscriptions.Reset();
    _dialogues.Cancel();
    _dialogues = engine::CancellationTokenSource {};
    HidePointer();
}

// Brings a view that may have been left in the middle of a step back to its start: dialogue at its
// normal place, no text, no pointer, blocker down. The intro isn't awaited here; its token is what
// ends it early.
void TutorialView::OnAddedToScene()
{
    engine::Debug::Log("Tutorial OnAddedToScene");
    PlaceDialogue(false);
    LockAllCards();
    HideText();
    CroupierOut(true);
    HidePointer();
    SetBlocker(false);
    auto intro = Intro(_dialogues.Token());
}

// If the view is disabled during the wait, the coroutine returns quietly and the manager is not
// told to start.
engine::Task<> TutorialView::Intro(engine::CancellationToken token)
{
    try {
        co_await engine::Delay(StartDelay, token);
    } catch (const engine::OperationCanceled&) {
        co_return;
    }
    if (auto* tutorial = TutorialManager::Instance())
        tutorial->StartIntro();
}

// ---------------------------------------------------------------- the steps

void TutorialView::OnStepStarted(int32_t step) { auto dialogue = Dialogue(step, _dialogues.Token()); }

// The steps follow one pattern: close what must not be touched, speak, point, then open the one
// control. The try block spans the whole switch, so a cancel at any wait drops the rest of the
// step without an error. What was set up to then stays set until OnAddedToScene or a later step
// changes it.
engine::Task<> TutorialView::Dialogue(int32_t step, engine::CancellationToken token)
{
    try {
        switch (step) {
        case TutorialStep::Intro:
            LockAllCards();
            SetBlocker(true);
            co_await Informative("Tutorial.Step.Intro", token);
            co_await engine::Delay(1, token);
            // The table page comes up after the intro has been read: 0.25 s lead-in, 0.25 s fade,
            // 3 s hold and 1 s more, about 4.5 s in total.
            if (auto* views = ViewManager::Instance())
                views->Show(ViewKey::Table);
            break;
        case TutorialStep::Pass:
            ButtonsOff();
            LockAllCards();
            SetBlocker(true);
            co_await Informative("Tutorial.Step.Pass.1", token);
            co_await engine::Delay(3, token);
            co_await Informative("Tutorial.Step.Pass.2", token);
            co_await TapPointer(ButtonPosition(buttonGin.Get()), token);
            // Opened last, 1.25 s after the pointer loop began. The blocker stays up and forwards
            // taps to this button alone, since ButtonsOff emptied its list at the start of the
            // step.
            ButtonOn(buttonPass.Get());
            break;
        case TutorialStep::TakeStack:
            ButtonsOff();
            LockAllCards();
            SetBlocker(true);
            co_await Informative("Tutorial.Step.TakeStack", token);
            co_await engine::Delay(2, token);
            co_await TakePointer(StackPosition(), token);
            // A pile is no button that the blocker could forward to, so the shield itself has to
            // come down before the player can take a card. The hand's cards remain locked.
            SetBlocker(false);
            break;
        // Both sort steps share one dialogue. They differ in OnExecutionStarted, where the step
        // after the stack raises the blocker explicitly.
        case TutorialStep::SortAfterStack:
        case TutorialStep::SortAfterDiscard:
            ButtonsOff();
            LockAllCards();
            SetBlocker(true);
            co_await Informative("Tutorial.Step.Sort", token);
            co_await TapPointer(ButtonPosition(sortButton.Get()), token);
            ButtonOn(sortButton.Get());
            break;
        case TutorialStep::ThrowHighestAfterSort:
            ButtonsOff();
            SetBlocker(true);
            LockAllCards();
            co_await Informative("Tutorial.Step.ThrowAfterSort", token);
            // Read after the text, so a layout reported while it was typed still counts. The card
            // is the last one in the hand's order. With no cards reported it is null, and the next
            // two calls log an error instead of pointing.
            _throwableCard = _cards.empty() ? nullptr : _cards.back().Get();
            // The chosen card becomes draggable while the shield is still up; the drag opens when
            // the blocker falls, 1.5 s into the pointer loop.
            LockAllCardsExcept(_throwableCard.Get());
            co_await ThrowPointer(token);
            SetBlocker(false);
            break;
        case TutorialStep::TakeDiscard:
            ButtonsOff();
            SetBlocker(true);
            LockAllCards();
            co_await Informative("Tutorial.Step.TakeDiscard", token);
            // The aim is computed after the text, when the table's camera is needed, and not at
            // the start of the step.
            co_await TakePointer(DiscardPosition(), token);
            SetBlocker(false);
            break;
        case TutorialStep::Gin:
            ButtonsOff();
            SetBlocker(true);
            LockAllCards();
            co_await Informative("Tutorial.Step.Gin", token);
            // The blocker forwards taps only to buttons active in the hierarchy, so the button's
            // object must be switched on before it is let through.
            if (buttonGin)
                buttonGin->Owner()->SetActive(true);
            // Unlike the pass step, the button opens before the pointer appears, so a quick tap
            // already counts.
            ButtonOn(buttonGin.Get());
            co_await engine::Delay(1, token);
            co_await TapPointer(ButtonPosition(buttonGin.Get()), token);
            break;
        case TutorialStep::GameEnded:
            // Moved before the first text so that it appears at its post-game place. The dialogue
            // stays there until OnAddedToScene puts it back.
            PlaceDialogue(true);
            ButtonsOff();
            co_await Informative("Tutorial.Step.GameEnded.1", token);
            co_await engine::Delay(3, token);
            co_await Informative("Tutorial.Step.GameEnded.2", token);
            // Hands the table back: the four buttons work again and the forward list is emptied
            // before the shield falls.
            RestoreButtons();
            SetBlocker(false);
            break;
        default: break;
        }
    } catch (const engine::OperationCanceled&) {
    }
}

// Clears the hints once the player's move is being carried out. Steps that go on without the
// player raise the blocker here, so nothing can be touched before the next dialogue.
void TutorialView::OnExecutionStarted(int32_t step)
{
    switch (step) {
    case TutorialStep::Pass: {
        ButtonsOff();
        SetBlocker(true);
        HidePointer();
        // The text is not hidden here as in the other steps, since the clean-up replaces it with a
        // closing line and hides that one afterwards.
        auto cleanUp = PassStepCleanUp(_dialogues.Token());
        break;
    }
    case TutorialStep::TakeStack:
        ButtonsOff();
        HideTakePointer();
        HideText();
        break;
    case TutorialStep::SortAfterStack:
    case TutorialStep::Gin:
        ButtonsOff();
        HidePointer();
        HideText();
        SetBlocker(true);
        break;
    case TutorialStep::ThrowHighestAfterSort:
        ButtonsOff();
        // With the card forgotten, OnHandLaidOut no longer brings the throw pointer back when the
        // hand closes up after the throw.
        _throwableCard.Reset();
        HidePointer();
        HideText();
        SetBlocker(true);
        break;
    case TutorialStep::TakeDiscard:
        HidePointer();
        HideText();
        break;
    case TutorialStep::SortAfterDiscard:
        ButtonsOff();
        HidePointer();
        HideText();
        break;
    default: break;
    }
}

// The closing line stands for the hold time of Informative plus one second, then text and croupier
// leave.
engine::Task<> TutorialView::PassStepCleanUp(engine::CancellationToken token)
{
    try {
        co_await Informative("Tutorial.Step.PassComplete", token);
        co_await engine::Delay(1, token);
        HideText();
    } catch (const engine::OperationCanceled&) {
    }
}

// The hand reports every layout in the tutorial; in the throw step the pointer follows
// the one card that may go.
void TutorialView::OnHandLaidOut(const std::vector<Card*>& cards)
{
    // Kept as handles in the order of the layout: the throw step relies on that order to find the
    // last card, and the lock methods skip handles that have gone empty.
    _cards.assign(cards.begin(), cards.end());
    _cardsReported = true;
    auto* tutorial = TutorialManager::Instance();
    // A new layout may have moved the card, so the locks are set again and the loop restarts from
    // its new place. Until the dialogue has chosen a card the handle is empty, and layouts during
    // the text show no pointer.
    if (tutorial && tutorial->CurrentTutorialStep() == TutorialStep::ThrowHighestAfterSort && _throwableCard) {
        LockAllCardsExcept(_throwableCard.Get());
        auto pointer = ThrowPointer(_dialogues.Token());
    }
}

// ---------------------------------------------------------------- leaving

void TutorialView::OnClickExit()
{
    auto* views = ViewManager::Instance();
    if (!views)
        return;
    // The stay button gets an empty callback, so the running step goes on untouched.
    views->Alert(Localized("Tutorial.Exit.Title"), Localized("Tutorial.Exit.Message"), Localized("Tutorial.Exit.Button.Stay"), {},
        Localized("Tutorial.Exit.Button.Leave"), [this] { Leave(); });
}

// The four buttons belong to the table and not to this view, so they must be switched on again
// before it hides. The blocker is a child of the view and disappears with it.
void TutorialView::Leave()
{
    RestoreButtons();
    if (auto* game = GameManager::Instance())
        game->LeaveTutorial();
    Hide();
}

// ---------------------------------------------------------------- texts

engine::Task<> TutorialView::Informative(const std::string& key, engine::CancellationToken token)
{
    // Returns about 3.5 s after the call and leaves the text standing; HideText removes it. Typing
    // starts with the fade at 0.25 s and takes 0.75 s, so the full line can be read for about 2.5
    // s before the caller goes on.
    co_await engine::Delay(InformativeLeadIn, token);
    CroupierIn();
    if (textCanvasGroup) {
        // A fade or typewriter still running from the previous line would otherwise go on writing
        // over the new one.
        UiTweens::Stop(textCanvasGroup.Get());
        textCanvasGroup->SetAlpha(0);
    }
    if (textInformative) {
        engine::Tweens::KillTarget(textInformative.Get());
        textInformative->SetText("");
    }
    // The first letters come with the panel's fade-in, so the panel never shows empty;
    // the text still holds the dialogue for the same time.
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Typing);
    if (textInformative) {
        // The callback holds a handle and tests it, since the label may be gone by the time a
        // letter is due.
        engine::Handle<engine::Text> text = textInformative.Get();
        engine::Tweens::Typewriter(Localized(key), DurationText, [text](const std::string& shown) {
            if (text)
                text->SetText(shown);
        }, engine::TextMarkup::Tags)
            .SetEase(engine::Ease::Linear)
            .SetTarget(textInformative.Get())
            .SetLink(textInformative->Owner());
    }
    if (textCanvasGroup)
        co_await UiTweens::Fade(textCanvasGroup.Get(), 1, FadeInText).WithCancellation(token);
    // Stops the dialogue here if the cancel came during the fade, before the long hold begins.
    token.ThrowIfCancellationRequested();
    co_await engine::Delay(DurationInformative, token);
}

// The typewriter is killed before the text is emptied, or its next letter would fill the label
// again.
void TutorialView::HideText()
{
    if (textCanvasGroup) {
        UiTweens::Stop(textCanvasGroup.Get());
        textCanvasGroup->SetAlpha(0);
    }
    if (textInformative) {
        engine::Tweens::KillTarget(textInformative.Get());
        textInformative->SetText("");
    }
    CroupierOut(true);
}

// Over the post-game panel the croupier and the text stand aside, clear of the panel's
// score line and its Rematch button.
void TutorialView::PlaceDialogue(bool overPostGame)
{
    // Moves the parent of both figure and text, so the croupier's own x stays valid for sliding in
    // and out. The zero offset is the stretched place over the whole screen.
    if (dialogue)
        dialogue->SetAnchoredPosition(overPostGame ? dialogueOverPostGame : engine::Vector2 {});
}

void TutorialView::CroupierIn()
{
    if (!croupier)
        return;
    // The slide starts from the hidden place even if the croupier is already in view, so a second
    // text in the same step brings him in anew. His y is kept.
    UiTweens::Stop(croupier.Get());
    const Vector2 at = croupier->AnchoredPosition();
    croupier->SetAnchoredPosition({ _croupierHiddenPositionX, at.y });
    UiTweens::MoveAnchored(croupier.Get(), { _croupierPositionX, at.y }, 0.5f).SetEase(engine::Ease::OutCubic);
}

void TutorialView::CroupierOut(bool animated)
{
    if (!croupier)
        return;
    // A slide-in still under way must end first, or two tweens would drive the same position. The
    // way out starts from wherever he stands.
    UiTweens::Stop(croupier.Get());
    const Vector2 hidden { _croupierHiddenPositionX, croupier->AnchoredPosition().y };
    if (animated)
        UiTweens::MoveAnchored(croupier.Get(), hidden, 0.25f).SetEase(engine::Ease::OutCubic);
    else
        croupier->SetAnchoredPosition(hidden);
}

// ---------------------------------------------------------------- pointers

engine::Task<> TutorialView::TapPointer(Vector2 at, engine::CancellationToken token)
{
    // Runs for each tapped step, pass, sort and gin alike, before the hand appears.
    if (auto* tutorial = TutorialManager::Instance())
        tutorial->SetCanPass(true);
    LoopPointer(Pointer::Tap, at, std::nullopt, false);
    // Shorter than one loop: the hand starts to show at 1 s, so the caller goes on while it is
    // still fading in, and the loop continues by itself.
    co_await engine::Delay(1.25, token);
}

engine::Task<> TutorialView::TakePointer(Vector2 from, engine::CancellationToken token)
{
    // The drag path leads 300 units down in y from the pile: from (900, 700) the hand moves to
    // (900, 400).
    LoopPointer(Pointer::Take, from, Vector2 { from.x, from.y - 300 }, true);
    co_await engine::Delay(1.5, token);
}

engine::Task<> TutorialView::ThrowPointer(engine::CancellationToken token)
{
    // Without a card there is no place to start from, so it logs and returns at once, skipping the
    // wait as well.
    if (_cards.empty()) {
        engine::Debug::LogError("Error at show throw helper! null or 0 cards");
        co_return;
    }
    auto* card = _throwableCard.Get();
    if (!card) {
        engine::Debug::LogError("_throwableCard is null at ShowThrowHelper");
        co_return;
    }
    // The start point is taken once, from where the card is now. When the hand is laid out again,
    // OnHandLaidOut calls this method for a fresh loop.
    LoopPointer(Pointer::Throw, Helpers::GetScreenPosFromWorld(card->GetTransform()), DiscardPosition(), true);
    co_await engine::Delay(1.5, token);
}

// One loop of 3 s without end: the hand appears at `from` and shrinks to half while it
// fades in; from 2 s it either fades and shrinks away there, or moves to `to` fading out.
void TutorialView::LoopPointer(Pointer kind, Vector2 from, std::optional<Vector2> to, bool fadeWhileMoving)
{
    auto* group = handHelper.Get();
    auto* rect = group ? engine::RectTransform::Of(group->Owner()) : nullptr;
    if (!rect)
        return;
    // The hand is one object for the three kinds, so tweens still acting on it are stopped before
    // new ones are set. StopLoop ends the earlier loop of the same kind; the others end when the
    // pointer is hidden.
    UiTweens::Stop(group);
    UiTweens::Stop(rect);
    group->SetAlpha(0);
    StopLoop(kind);
    const Vector3 start { from.x, from.y, 0 };
    rect->SetPosition(start);
    auto loop = engine::Sequence::Create();
    // Each round ends with the hand shrunk and perhaps at the far end of its path, so scale, place
    // and alpha are set back at time 0. The hand then stays invisible for the first second.
    loop.InsertCallback(0, [group, rect, start] {
        group->SetAlpha(0);
        rect->SetLocalScale({ 1, 1, 1 });
        rect->SetPosition(start);
    });
    loop.Insert(1, UiTweens::Scale(rect, 0.5f, 0.5f).SetEase(engine::Ease::OutExpo));
    loop.Insert(1, UiTweens::Fade(group, 1, 0.5f));
    // Both conditions are needed for the moving form; a target without the flag gives the fade on
    // the spot.
    if (to && fadeWhileMoving) {
        loop.Insert(2, UiTweens::Move(rect, { to->x, to->y, 0 }, 1));
        loop.Insert(2, UiTweens::Fade(group, 0, 1).SetEase(engine::Ease::InExpo));
    } else {
        loop.Insert(2, UiTweens::Fade(group, 0, 0.5f));
        loop.Insert(2, UiTweens::Scale(rect, 0.f, 0.5f).SetEase(engine::Ease::OutExpo));
    }
    // The moving form ends at 2 + 1 = 3 s and needs no filler. The one on the spot ends at 2.5 s
    // and gets 0.5 s of pause, so both keep the same beat.
    const float end = to && fadeWhileMoving ? 3.f : 2.5f;
    if (end < PointerLoopSeconds)
        loop.AppendInterval(PointerLoopSeconds - end);
    // The loop has no end of its own: StopLoop ends it, or the link to the view's object does.
    loop.SetLoops(-1).SetLink(Owner());
    (kind == Pointer::Tap ? _tapHelperSequence : kind == Pointer::Take ? _takeHelperSequence : _throwCardHelperSequence) = loop;
}

void TutorialView::StopLoop(Pointer kind)
{
    // The same mapping from kind to member as at the end of LoopPointer. The two must agree, or a
    // loop would be stored in one member and killed in another.
    auto& loop = kind == Pointer::Tap ? _tapHelperSequence : kind == Pointer::Take ? _takeHelperSequence : _throwCardHelperSequence;
    loop.Kill();
}

void TutorialView::HidePointer()
{
    // The loops go first; one left running would fade the hand in again after its alpha was set to
    // 0.
    for (Pointer kind : { Pointer::Tap, Pointer::Take, Pointer::Throw })
        StopLoop(kind);
    if (handHelper) {
        UiTweens::Stop(handHelper.Get());
        handHelper->SetAlpha(0);
    }
}

void TutorialView::HideTakePointer()
{
    StopLoop(Pointer::Take);
    if (handHelper) {
        UiTweens::Stop(handHelper.Get());
        handHelper->SetAlpha(0);
    }
}

// ---------------------------------------------------------------- buttons, blocker and cards

void TutorialView::ButtonsOff()
{
    // Closes both ways to a button: the blocker forwards to none, and the button itself refuses
    // input. The exit button is not in the list, so the player can still leave.
    if (gameBlocker)
        gameBlocker->LetNoneThrough();
    for (auto* button : { buttonPass.Get(), buttonKnock.Get(), buttonGin.Get(), sortButton.Get() })
        if (button)
            button->SetInteractable(false);
}

void TutorialView::ButtonOn(engine::Button* button)
{
    if (!button)
        return;
    // Under a raised blocker a button needs both: to be on the forward list and to be
    // interactable.
    if (gameBlocker)
        gameBlocker->LetThrough(button);
    button->SetInteractable(true);
}

void TutorialView::RestoreButtons()
{
    if (gameBlocker)
        gameBlocker->LetNoneThrough();
    // Switches the four on whatever their state was before the tutorial, as no earlier state is
    // remembered.
    for (auto* button : { buttonPass.Get(), buttonKnock.Get(), buttonGin.Get(), sortButton.Get() })
        if (button)
            button->SetInteractable(true);
}

void TutorialView::SetBlocker(bool active)
{
    // Raising or lowering the shield leaves its forward list as it is; ButtonsOff and
    // RestoreButtons are what empty it.
    if (gameBlocker)
        gameBlocker->Owner()->SetActive(active);
}

void TutorialView::LockAllCards()
{
    // Reaches the cards of the latest reported layout. Before the first report there is nothing to
    // lock and the call does nothing.
    for (auto& card : _cards)
        if (card)
            card->SetIsDraggable(false);
}

void TutorialView::LockAllCardsExcept(const Card* except)
{
    if (_cards.empty()) {
        engine::Debug::LogError("Error at LockAllCardsExceptLast! null or 0 cards");
        return;
    }
    // Opens the one matching card and locks the others in the same pass. A null exception matches
    // no live card, so the whole hand is locked.
    for (auto& card : _cards)
        if (card)
            card->SetIsDraggable(card.Get() == except);
}

// ---------------------------------------------------------------- aims

Vector2 TutorialView::ButtonPosition(const engine::Button* button)
{
    // The rectangle's position goes unchanged into the hand's SetPosition, so both must share one
    // coordinate space. A missing button gives (0, 0).
    auto* rect = button ? engine::RectTransform::Of(button->Owner()) : nullptr;
    if (!rect)
        return {};
    const Vector3 at = rect->Position();
    return { at.x, at.y };
}

// The piles are on the table's world, whose camera shows only with the table page: they
// are looked up when a pointer needs them.
Vector2 TutorialView::StackPosition() const { return WorldAim(stack.Get()); }

Vector2 TutorialView::DiscardPosition() const { return WorldAim(discard.Get()); }

Vector2 TutorialView::WorldAim(const engine::Transform* place)
{
    // Without a pile or a main camera the aim falls back to (0, 0) instead of projecting through
    // nothing.
    if (!place || !engine::Camera::Main())
        return {};
    return Helpers::GetScreenPosFromWorld(place);
}


// ---------------------------------------------------------------- the screen in code

namespace {

using W = WidgetFactory;
using engine::RectTransform;

constexpr engine::Color Felt { 0.07f, 0.25f, 0.17f, 0.96f };
constexpr engine::Color Gold { 0.98f, 0.8f, 0.3f, 1 };
constexpr engine::Color White { 1, 1, 1, 1 };
// Completes the sprite path, here "Sprites/Avatars/Avatar-5".
constexpr int CroupierAvatar = 5;

// Covers the graphics that exist at the time of the call, so the builders call it after their last
// child. Taps then pass through the decoration to what lies beneath.
void NoTaps(engine::GameObject* root)
{
    for (auto* graphic : root->GetComponentsInChildren<engine::Graphic>(true))
        graphic->SetRaycastTarget(false);
}

// Left of the stock and above the player's seat, clear of the piles and the hand.
// The dealer who talks the player through the hand: a framed face with a name plate.
RectTransform* BuildCroupier(engine::GameObject* root)
{
    // With a centred pivot the frame spans x 30 to 240, so the hiding offset of 400 puts its right
    // edge at -160, outside the screen's left edge.
    auto* figure = W::Panel("Croupier", root, { 0, 0.5f }, { 135, 120 }, { 210, 270 }, Gold);
    auto* face = RectTransform::CreateObject("Face", figure);
    face->Place({ 0.5f, 1 }, { 0, -105 }, { 190, 190 });
    face->Owner()->AddComponent<engine::Image>()->SetSprite(
        engine::Resources::LoadSprite("Sprites/Avatars/Avatar-" + std::to_string(CroupierAvatar)));
    auto* plate = W::Panel("Name Plate", figure->Owner(), { 0.5f, 0 }, { 0, 34 }, { 190, 52 }, Felt);
    W::Label("Name", plate->Owner(), { 0.5f, 0.5f }, {}, { 180, 48 }, "DEALER", 26, engine::TextAnchor::MiddleCenter, Gold);
    NoTaps(figure->Owner());
    return figure;
}

engine::CanvasGroup* BuildTextPanel(engine::GameObject* root, TutorialView* view)
{
    auto* panel = W::Panel("Informative", root, { 0, 0.5f }, { 455, 120 }, { 410, 250 }, Felt);
    auto* text = W::Label("Text", panel->Owner(), { 0.5f, 0.5f }, {}, { 370, 220 }, "", 31, engine::TextAnchor::MiddleLeft, White);
    text->SetWrap(true);
    // The label goes straight into the view, because the return value is needed for the panel's
    // fade group.
    view->textInformative = text;
    NoTaps(panel->Owner());
    auto* group = W::FadeGroup(panel->Owner());
    group->SetAlpha(0);
    return group;
}

// A pointing hand whose fingertip is at the rectangle's position.
engine::CanvasGroup* BuildHandHelper(engine::GameObject* root)
{
    auto* hand = RectTransform::CreateObject("Hand Helper", root);
    // The pivot sits 85% up the glyph, 161.5 of 190 units, where the fingertip is. Positions set
    // by the loops land there, and the hand shrinks towards that point.
    hand->Place({ 0.5f, 0.5f }, {}, { 170, 190 }, { 0.5f, 0.85f });
    auto* glyph = W::Label("Glyph", hand->Owner(), { 0.5f, 0.5f }, {}, { 170, 190 }, "\u261D", 170, engine::TextAnchor::MiddleCenter, White);
    // The hand lies over the very button to be tapped and would otherwise catch the tap itself.
    glyph->SetRaycastTarget(false);
    auto* group = W::FadeGroup(hand->Owner());
    group->SetAlpha(0);
    return group;
}

}

TutorialView* BuildTutorialView(engine::GameObject* popupCanvas, const TutorialAims& aims)
{
    engine::BuildScope scope;
    auto* root = W::ScreenRoot("Tutorial", popupCanvas)->Owner();
    auto* view = root->AddComponent<TutorialView>();
    view->SetKey(ViewKey::Tutorial);

    // Fully transparent, yet it takes the taps. It is created before the dialogue, the exit button
    // and the hand, which puts it beneath them among the root's children and leaves the exit
    // button within reach.
    auto* blocker = W::Backdrop(root, { 0, 0, 0, 0 });
    blocker->Owner()->SetName("Game Blocker");
    view->gameBlocker = blocker->Owner()->AddComponent<TutorialBlocker>();
    blocker->Owner()->SetActive(false);

    auto* dialogue = RectTransform::CreateObject("Dialogue", root);
    dialogue->Stretch();
    view->dialogue = dialogue;
    view->dialogueOverPostGame = { 1060, -455 };
    view->croupier = BuildCroupier(dialogue->Owner());
    view->textCanvasGroup = BuildTextPanel(dialogue->Owner(), view);
    auto* step = W::Label("Step", root, { 0, 1 }, { 110, -28 }, { 200, 36 }, "", 22, engine::TextAnchor::MiddleLeft, White);
    step->SetRaycastTarget(false);
    view->textCurrentStep = step;
    view->buttonExitTutorial = W::LabelledButton("Exit Tutorial", root, { 1, 1 }, { -170, -60 }, { 280, 72 }, "EXIT TUTORIAL",
        W::Palette::Decline);
    view->handHelper = BuildHandHelper(root);

    // Any of these may be null: the methods above test the handles before they use them.
    view->stack = aims.stack;
    view->discard = aims.discard;
    view->buttonPass = aims.pass;
    view->buttonGin = aims.gin;
    view->buttonKnock = aims.knock;
    view->sortButton = aims.sort;
    root->SetActive(false);
    return view;
}

}
