#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/ui/EventHandlers.h"
#include "ui/View.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}

namespace qb {

class Card;

// The full-screen shield of the tutorial: while it is up the table's cards see every
// touch as one over the interface. A tap on one of the buttons let through (the table's
// own buttons lie under it, on the page) still reaches that button.
class TutorialBlocker final : public engine::Component, public engine::IPointerClickHandler {
public:
    void LetThrough(engine::Button* button);
    void LetNoneThrough() { _letThrough.clear(); }
    void OnPointerClick(engine::PointerEventData& data) override;

private:
    std::vector<engine::Handle<engine::Button>> _letThrough;
};

// The tutorial screen over the table: a croupier figure slides in with each step's text,
// the text types itself out, a pointing hand loops over the place to tap or the path to
// drag, a blocker keeps touches off the table, the hand's cards are locked and the
// table's buttons switched off, so that each step leaves exactly one move open.
class TutorialView final : public View {
public:
    static constexpr double DurationInformative = 3;
    static constexpr float FadeInText = 0.25f;
    static constexpr float DurationText = 0.75f;
    static constexpr double InformativeLeadIn = 0.25;
    static constexpr float CroupierHiddenOffset = 400;
    static constexpr double StartDelay = 1;
    static constexpr float PointerLoopSeconds = 3;

    engine::Handle<engine::Text> textCurrentStep;
    engine::Handle<engine::Text> textInformative;
    engine::Handle<engine::RectTransform> croupier;
    // Holds the croupier and the text; at the last step it moves by dialogueOverPostGame.
    engine::Handle<engine::RectTransform> dialogue;
    engine::Vector2 dialogueOverPostGame;
    engine::Handle<engine::CanvasGroup> textCanvasGroup;
    engine::Handle<engine::CanvasGroup> handHelper;
    engine::Handle<TutorialBlocker> gameBlocker;
    // Where the pointers aim besides the buttons: the table world's piles.
    engine::Handle<engine::Transform> stack;
    engine::Handle<engine::Transform> discard;
    engine::Handle<engine::Button> buttonExitTutorial;
    // The table's own action buttons.
    engine::Handle<engine::Button> buttonPass;
    engine::Handle<engine::Button> buttonGin;
    engine::Handle<engine::Button> buttonKnock;
    engine::Handle<engine::Button> sortButton;

    void Initialize() override {}
    void Reopened() override {}

    Card* ThrowableCard() const { return _throwableCard.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Pointer { Tap, Take, Throw };

    void OnAddedToScene();
    void OnStepStarted(int32_t step);
    void OnExecutionStarted(int32_t step);
    void OnHandLaidOut(const std::vector<Card*>& cards);
    void OnClickExit();
    void Leave();

    engine::Task<> Dialogue(int32_t step, engine::CancellationToken token);
    engine::Task<> Intro(engine::CancellationToken token);
    engine::Task<> PassStepCleanUp(engine::CancellationToken token);
    engine::Task<> Informative(const std::string& key, engine::CancellationToken token);
    engine::Task<> TapPointer(engine::Vector2 at, engine::CancellationToken token);
    engine::Task<> TakePointer(engine::Vector2 from, engine::CancellationToken token);
    engine::Task<> ThrowPointer(engine::CancellationToken token);
    void LoopPointer(Pointer kind, engine::Vector2 from, std::optional<engine::Vector2> to, bool fadeWhileMoving);

    void ButtonsOff();
    void ButtonOn(engine::Button* button);
    void RestoreButtons();
    void SetBlocker(bool active);
    void LockAllCards();
    void LockAllCardsExcept(const Card* card);
    void HideText();
    void PlaceDialogue(bool overPostGame);
    void CroupierIn();
    void CroupierOut(bool animated);
    void HidePointer();
    void HideTakePointer();
    void StopLoop(Pointer kind);
    void SetTypedText(const std::string& text, float shown);

    engine::Vector2 StackPosition() const;
    engine::Vector2 DiscardPosition() const;
    static engine::Vector2 ButtonPosition(const engine::Button* button);
    static engine::Vector2 WorldAim(const engine::Transform* place);

    std::vector<engine::Handle<Card>> _cards;
    bool _cardsReported { false };
    engine::Handle<Card> _throwableCard;
    float _croupierPositionX { 0 };
    float _croupierHiddenPositionX { 0 };
    engine::Sequence _tapHelperSequence;
    engine::Sequence _takeHelperSequence;
    engine::Sequence _throwCardHelperSequence;
    engine::CancellationTokenSource _dialogues;
    engine::SubscriptionSet _subscriptions;
};

// What the tutorial screen points at and switches: the table page's action buttons and the
// table world's piles.
struct TutorialAims {
    engine::Transform* stack { nullptr };
    engine::Transform* discard { nullptr };
    engine::Button* pass { nullptr };
    engine::Button* gin { nullptr };
    engine::Button* knock { nullptr };
    engine::Button* sort { nullptr };
};
// The tutorial screen under the popup canvas, built inactive.
TutorialView* BuildTutorialView(engine::GameObject* popupCanvas, const TutorialAims& aims);

}
