// The card's motions: slot moves, the deal flight, lifting, turning over, the discard
// throw, the knock or gin finishing throw with its shine, and the end-of-hand moves.
#include "table/cards/Card.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "foundation/Constants.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "table/cards/CardSounds.h"
#include "table/cards/Deck.h"
#include "table/cards/FeedbackManager.h"
#include "table/cards/ShiningCard.h"
#include "table/cards/WorldTweens.h"
#include "table/model/GameManager.h"

#include <cmath>
#include <random>

namespace qb {

namespace {

using engine::Ease;
using engine::Transform;
using engine::TransformProperties;
using engine::Tweens;
using engine::Vector3;

// The world rotation of a transform as a shaped motion drives it.
engine::Vector3Property WorldEulerAngles(Transform* transform)
{
    // Both accessors go through a handle, so a tween that outlives the transform reads a zero
    // vector and writes nothing.
    engine::Handle<Transform> handle(transform);
    return {
        [handle] { return handle ? handle->EulerAngles() : Vector3 {}; },
        [handle](Vector3 angles) {
            if (auto* live = handle.Get())
                live->SetEulerAngles(angles);
        },
        transform,
        transform->AliveToken(),
    };
}

engine::Tween ScaleTo(Transform* transform, Vector3 scale, float duration) { return WorldTweens::Scale(transform, scale, duration); }

engine::Tween MoveTo(Transform* transform, Vector3 position, float duration) { return WorldTweens::Move(transform, position, duration); }

float Distance(Vector3 a, Vector3 b)
{
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vector3 Times(Vector3 a, Vector3 b) { return { a.x * b.x, a.y * b.y, a.z * b.z }; }

// One generator, seeded on the first call, serves every throw; the tilt lies between -5 and 5
// degrees.
float ThrowTilt()
{
    static std::mt19937 random { std::random_device {}() };
    return std::uniform_real_distribution<float>(-5, 5)(random);
}

// A card still on the table after an await: neither freed nor destroyed meanwhile.
bool OnTable(const engine::Handle<Card>& card) { return card && !card->IsDestroyed(); }

// The pulse of the last shine; a new shine completes it, on whichever card it runs.
engine::Tween& LastShinePulse()
{
    static engine::Tween pulse;
    return pulse;
}

}

// The tweens are killed without being completed, so the next motion continues from the pose they
// had reached.
void Card::StopTweens(std::initializer_list<int> tags)
{
    for (int tag : tags)
        Tagged(tag).Kill();
}

// ---------------------------------------------------------------- slots

void Card::MoveTowardsRotating(int /*slotIndex*/, Vector3 position, Vector3 rotation, float duration)
{
    auto* transform = GetTransform();
    // A card already within 0.001 units of its slot returns at once: the rotation is not applied,
    // running tweens are left alone and OnMoveComplete does not run.
    if (Distance(transform->Position(), position) < 0.001f)
        return;
    // A shadow card jumps to the slot without a tween and ignores the rotation, but still goes
    // through the same completion.
    if (IsShadow) {
        transform->SetPosition(position);
        OnMoveComplete();
        return;
    }
    IsMoving = true;
    StopTweens({ TweenIDRotate, TweenIDMove });
    // The callback captures this directly, so the link to the owner matters: it ties the tween's
    // life to the card's object. Only the move reports completion; the rotation beside it merely
    // has the same duration.
    Tagged(TweenIDMove) = MoveTo(transform, position, duration)
                              .SetEase(Ease::OutSine)
                              .SetLink(Owner())
                              .OnComplete([this] { OnMoveComplete(); });
    Tagged(TweenIDRotate) = Tweens::Rotate(WorldEulerAngles(transform), rotation, duration).SetEase(Ease::OutSine);
}

void Card::PositionAt(int /*slotIndex*/, Vector3 position)
{
    // Without the kill a slide still running would write its own position over this one. A running
    // rotation is left to finish.
    StopTweens({ TweenIDMove });
    GetTransform()->SetPosition(position);
    OnMoveComplete();
}

void Card::OnMoveComplete()
{
    IsMoving = false;
    // A card that reaches its slot still flipped is set unflipped here, so each completed slot
    // move ends face up, whether it slid or was placed.
    if (_isFlipped) {
        engine::Debug::LogWarning("Flip from OnMoveComplete");
        SetFlipped(false, false);
    }
}

engine::Task<> Card::MoveTowardsDealing(Vector3 position, Vector3 rotation)
{
    // The handle is taken before the await because the card may be destroyed while the coroutine
    // is suspended.
    engine::Handle<Card> self(this);
    auto* transform = GetTransform();
    StopTweens({ TweenIDMove, TweenIDRotate });
    // Minus 540 degrees is one and a half turns, the same pose as 180 about z, so the card leaves
    // the deck upside down.
    transform->SetEulerAngles({ 0, 0, -540 });
    // The flight starts at the deck's own scale and ends at ShrunkScale; with no game or deck the
    // card keeps the scale it has.
    if (auto* game = GameManager::Instance(); game && game->Deck())
        transform->SetLocalScale(engine::Transform::Of(game->Deck()->Owner())->LocalScale());
    IsMoving = true;
    Tagged(TweenIDGrow) = ScaleTo(transform, ShrunkScale, GameConstants::DealDuration).SetEase(Ease::OutSine).SetLink(Owner());
    Tagged(TweenIDRotate) = Tweens::Rotate(WorldEulerAngles(transform), rotation, GameConstants::DealDuration);
    engine::Tween move = MoveTo(transform, position, GameConstants::DealDuration).SetEase(Ease::OutSine).SetLink(Owner());
    Tagged(TweenIDMove) = move;
    // Only the move is awaited; scale and rotation run for the same DealDuration, so the three
    // belong to one flight.
    co_await move;
    if (OnTable(self))
        OnDealingComplete();
}

void Card::OnDealingComplete()
{
    IsMoving = false;
    StartFlipped = false;
    SetFlipped(false, false);
}

void Card::Rotate(Vector3 rotation)
{
    StopTweens({ TweenIDRotate });
    Tagged(TweenIDRotate) = Tweens::Rotate(WorldEulerAngles(GetTransform()), rotation, 0.2f).SetEase(Ease::OutSine);
}

void Card::RotateInstant(Vector3 rotation)
{
    // The kill comes first, or a turn still running would replace the angle set here.
    StopTweens({ TweenIDRotate });
    GetTransform()->SetEulerAngles(rotation);
}

void Card::Grow(bool /*neighbour*/)
{
    if (_isGrownUp) {
        engine::Debug::Log("Grow called with already grown up.");
        return;
    }
    // The flag changes when the motion starts, not when it ends, so a Shrink that arrives halfway
    // through the growth is accepted and turns back from the current scale.
    _isGrownUp = true;
    // Both tags drive the same scale and would fight each other. The grow tag also holds the
    // scaling of the deal flight, so lifting a card in flight ends that as well.
    StopTweens({ TweenIDGrow, TweenIDShrink });
    Tagged(TweenIDGrow) = ScaleTo(GetTransform(), GrownScale, 0.25f).SetEase(Ease::OutBack).SetLink(Owner());
}

void Card::Shrink()
{
    if (!_isGrownUp)
        return;
    _isGrownUp = false;
    StopTweens({ TweenIDGrow, TweenIDShrink });
    Tagged(TweenIDShrink) = ScaleTo(GetTransform(), ShrunkScale, 0.25f).SetEase(Ease::OutBack).SetLink(Owner());
}

// ---------------------------------------------------------------- turning over

void Card::AnimatedFlip(bool flipped, float half)
{
    // With either renderer missing the method gives up before anything turns, and the side shown
    // does not change.
    if (!_parts.baseRenderer || !_parts.backRenderer) {
        engine::Debug::LogError("baseRenderer or backRenderer is null");
        return;
    }
    auto* transform = GetTransform();
    Vector3 end = flipped ? RotationBack : RotationAfterUnflip;
    engine::Handle<Card> self(this);
    // The argument half is the length of each half turn: with 0.2 the side changes after 0.2
    // seconds and the card rests after 0.4. The sequence is stored under no tag, so StopTweens
    // does not reach it and only the owner link ties it to the card.
    auto turn = engine::Sequence::Create();
    turn.Append(Tweens::Rotate(TransformProperties::LocalEulerAngles(transform), RotationMiddle, half).SetEase(Ease::InSine));
    turn.AppendCallback([self, flipped] {
        if (OnTable(self))
            self->ShowSide(flipped);
    });
    turn.Append(Tweens::Rotate(TransformProperties::LocalEulerAngles(transform), end, half).SetEase(Ease::OutSine));
    // After an unflip the end angles are written once more outright, whatever the last tween step
    // left.
    if (!flipped)
        turn.AppendCallback([self, end] {
            if (OnTable(self))
                self->GetTransform()->SetLocalEulerAngles(end);
        });
    turn.SetLink(Owner());
}

// ---------------------------------------------------------------- throws

engine::Task<> Card::Throw(Vector3 targetPosition, Vector3 targetScale, bool isEnemy, bool isIdle)
{
    engine::Handle<Card> self(this);
    // Raised before any state changes, so listeners still see the card's draggable and throwable
    // flags as they were before the throw.
    OnThrowStarted.Raise(this);
    CardSounds::Play(SoundKey::CardThrow);
    _isGlowing = false;
    StopTweens({ TweenIDMove });
    IsMoving = true;
    SetIsDraggable(false);
    IsThrowable = false;
    auto* transform = GetTransform();
    // An opponent's card is kept at zero size until the sequence gives it its start scale.
    if (isEnemy)
        transform->SetLocalScale({ 0, 0, 0 });

    Vector3 pile = DiscardPileRotation();
    auto flight = engine::Sequence::Create();
    // These zero-length steps are inserted ahead of the flight steps at the same instant, because
    // the flight has to start from the pose they set. With a pile angle of 10 the card starts at
    // -170 and lands somewhere between 5 and 15.
    if (isEnemy || isIdle) {
        flight.Insert(0, ScaleTo(transform, EnemyThrowStartScale, 0));
        flight.Insert(0, Tweens::Rotate(WorldEulerAngles(transform), { pile.x, pile.y, pile.z - 180 }, 0));
    }
    // Here targetScale is a factor on ShrunkScale: {1, 1, 1} lands the card at exactly
    // ShrunkScale. The finishing throw takes its targetScale as the final scale instead.
    flight.Insert(0, ScaleTo(transform, Times(ShrunkScale, targetScale), ThrowDuration).SetEase(Ease::OutQuart));
    flight.Insert(0, MoveTo(transform, targetPosition, ThrowDuration).SetEase(Ease::OutQuart));
    flight.Insert(0, Tweens::Rotate(WorldEulerAngles(transform), { pile.x, pile.y, pile.z + ThrowTilt() }, ThrowDuration)
                         .SetEase(Ease::OutQuart));
    flight.SetLink(Owner());
    Tagged(TweenIDThrow) = flight;
    co_await flight;
    // If the card went away during the flight, neither the completion event nor the game manager
    // is told.
    if (!OnTable(self))
        co_return;
    // Cleared before the event, so listeners find the card at rest; the game manager hears of the
    // throw after them.
    IsMoving = false;
    OnThrowCompleted.Raise(this, isEnemy);
    if (auto* game = GameManager::Instance())
        game->ThrowCompleted(isEnemy);
}

void Card::PrepareForFinishingThrow()
{
    Ungroup();
    auto* transform = GetTransform();
    Vector3 local = transform->LocalPosition();
    // Only the local y changes, to the fixed height PositionBeforeFinishingThrow; x and z keep
    // their values. Nothing here waits for the two tweens.
    WorldTweens::MoveLocal(transform, { local.x, PositionBeforeFinishingThrow, local.z }, 0.25f)
        .SetEase(Ease::OutSine)
        .SetLink(Owner());
    Tweens::Rotate(TransformProperties::LocalEulerAngles(transform), RotationFront, 0.25f).SetEase(Ease::OutSine);
}

void Card::FinishingThrow(Vector3 targetPosition, Vector3 targetScale, EndingRef response, bool isEnemy)
{
    RunFinishingThrow(targetPosition, targetScale, std::move(response), isEnemy).Forget("FinishingThrow");
}

namespace {

// Waits for the step; a cancelled ending stops the step where it stands and logs it.
engine::Task<> AwaitStep(engine::Tween step, engine::CancellationToken token, const char* name)
{
    // Swallowing the cancellation lets RunFinishingThrow go on with its next step, so a cancelled
    // ending is cut short but still raises its later events while the card exists.
    try {
        co_await step.AwaitCompletion(token);
    } catch (const engine::OperationCanceled&) {
        step.Kill();
        engine::Debug::LogWarning(std::string("OperationCanceledException at FinishingThrow ") + name);
    }
}

engine::Task<> AwaitPause(double seconds, engine::CancellationToken token)
{
    try {
        co_await engine::Delay(seconds, token);
    } catch (const engine::OperationCanceled&) {
        engine::Debug::LogWarning("OperationCanceledException at FinishingThrow stepShine");
    }
}

}

engine::Task<> Card::RunFinishingThrow(Vector3 targetPosition, Vector3 targetScale, EndingRef response, bool isEnemy)
{
    engine::Handle<Card> self(this);
    // A throw without a response gets the None token and plays through; response is tested again
    // before IsGin is read.
    auto token = response ? response->AnimationCancellationToken() : engine::CancellationToken::None();
    OnThrowStarted.Raise(this);
    CardSounds::Play(SoundKey::FinishingThrow);
    SetSortingOrderId(DraggedSortingOrder);
    SetIsDraggable(true);
    _isGlowing = false;
    if (_parts.electricity)
        _parts.electricity->SetActive(true);
    StopTweens({ TweenIDFinishingThrow });
    IsMoving = true;
    IsThrowable = false;
    auto* transform = GetTransform();
    transform->SetLocalEulerAngles({ 0, 0, 90 });
    transform->SetLocalScale({ 0, 0, 0 });
    // Unlike OnThrowStarted above, this goes out after the card has been turned to 90 degrees and
    // shrunk to nothing.
    OnFinishingThrowStarted.Raise(this, response);

    auto toCentre = engine::Sequence::Create();
    // From 90 to 1080 is 990 degrees, two and three quarter turns. Since 1080 is three full turns,
    // the card ends upright; Beyond360 keeps those whole turns in the motion.
    toCentre.Insert(0, Tweens::Rotate(TransformProperties::LocalEulerAngles(transform), { 0, 0, 1080 },
                           FinishingThrowFirstStepDuration, engine::RotateMode::Beyond360)
                           .SetEase(Ease::OutSine));
    toCentre.Insert(0, ScaleTo(transform, FinishingThrowScale, FinishingThrowFirstStepDuration).SetEase(Ease::OutSine));
    // The target is the world origin, whatever the card's parent.
    toCentre.Insert(0, MoveTo(transform, { 0, 0, 0 }, FinishingThrowFirstStepDuration).SetEase(Ease::OutSine));
    toCentre.SetLink(Owner());
    Tagged(TweenIDFinishingThrow) = toCentre;
    co_await AwaitStep(toCentre, token, "step1");
    if (!OnTable(self))
        co_return;

    OnFinishingThrowInMiddle.Raise(this, response);
    Shine();
    // The pulse started by Shine takes two loops of 0.25 seconds, which fills this half second. A
    // shorter pause would let the flight to the pile and the pulse drive the scale together.
    co_await AwaitPause(0.5, token);
    if (!OnTable(self))
        co_return;

    // Starts from wherever the card stands, which after a cancelled first step may be short of the
    // centre.
    auto toPile = engine::Sequence::Create();
    toPile.Insert(0, ScaleTo(transform, targetScale, FinishingThrowSecondStepDuration).SetEase(Ease::InSine));
    toPile.Insert(0, MoveTo(transform, targetPosition, FinishingThrowSecondStepDuration).SetEase(Ease::InBack));
    toPile.SetLink(Owner());
    co_await AwaitStep(toPile, token, "step2");
    if (!OnTable(self))
        co_return;

    if (_parts.electricity)
        _parts.electricity->SetActive(false);
    // Listeners for ordinary throws hear first, then those for the finishing throw, which also
    // receive the response. The sparks are already off by then.
    OnThrowCompleted.Raise(this, isEnemy);
    OnFinishingThrowCompleted.Raise(this, response);
    // The vibration and the shake belong to gin alone; a knock ends without them.
    if (response && response->IsGin) {
        if (auto* vibration = VibrationManager::Instance())
            vibration->Rigid();
        if (auto* feedback = FeedbackManager::Instance())
            feedback->GinShake();
    }
}

void Card::Shine()
{
    // Completing the old pulse returns its card to the scale it started from before a new one is
    // read. Otherwise a second shine at scale 1.1, midway through a pulse from 1, would swell to
    // 1.32 and settle at 1.1.
    LastShinePulse().Kill(true);
    auto* transform = GetTransform();
    LastShinePulse() = ScaleTo(transform, transform->LocalScale() * 1.2f, 0.25f)
                           .SetEase(Ease::OutSine)
                           .SetLoops(2, engine::LoopType::Yoyo)
                           .SetLink(Owner());
    // The same pulse is also kept under the card's own tag, so it can be stopped through this card
    // as well as by the next shine anywhere.
    Tagged(TweenIDScaleShine) = LastShinePulse();
    if (_shiningCard)
        _shiningCard->Shine().Forget("Shine");
}

// ---------------------------------------------------------------- end of hand

engine::Task<> Card::MoveToEndingGroup(Vector3 localPosition, float targetScale, bool /*isPlayer*/)
{
    engine::Handle<Card> self(this);
    Ungroup();
    SetIsEndingCard(true);
    _isGlowing = false;
    StopTweens({ TweenIDMove });
    IsMoving = true;
    auto* transform = GetTransform();
    auto move = engine::Sequence::Create();
    // One hop of height 2 in local space, so the path follows the parent the card has after
    // Ungroup.
    move.Insert(0, Tweens::Jump(TransformProperties::LocalPosition(transform), localPosition, 2, 1, GameConstants::EndingOpenDuration)
                       .SetEase(Ease::OutSine));
    move.Insert(0, ScaleTo(transform, { targetScale, targetScale, targetScale }, GameConstants::EndingOpenDuration)
                       .SetEase(Ease::OutExpo));
    move.Insert(0, Tweens::Rotate(TransformProperties::LocalEulerAngles(transform), RotationFront, GameConstants::EndingOpenDuration));
    move.SetLink(Owner());
    co_await move;
    if (OnTable(self))
        IsMoving = false;
}

namespace {

// Despite its name, dy is the final local y and not an offset: a card at 0.4 given -0.15 ends at
// -0.15, not at 0.25. Calling it twice therefore does not move the card further.
void MarkLayOff(Transform* transform, engine::SpriteRenderer* face, engine::Color tint, float dy)
{
    if (face)
        WorldTweens::Tint(face, tint, 0.25f).SetEase(Ease::OutExpo).SetLink(face);
    Vector3 local = transform->LocalPosition();
    WorldTweens::MoveLocal(transform, { local.x, dy, local.z }, 0.25f)
        .SetEase(Ease::OutExpo)
        .SetLink(transform);
}

}

void Card::RemovedFromDeadwoodAsAddable()
{
    IsRemovedFromDeadwoodAsAddable = true;
    MarkLayOff(GetTransform(), _parts.baseRenderer, AddableColor, -0.15f);
}

// The counterpart of RemovedFromDeadwoodAsAddable: a card leaving the deadwood settles below its
// row's zero line, one joining a group above it.
void Card::AddedToGroupAsAddable()
{
    IsAddedToGroupAsAddable = true;
    MarkLayOff(GetTransform(), _parts.baseRenderer, AddedToGroupColor, 0.15f);
}

engine::Task<> Card::RemoveWithFade()
{
    engine::Handle<Card> self(this);
    try {
        // The fade is a shrink to zero scale; no colour or alpha is touched.
        auto fade = ScaleTo(GetTransform(), { 0, 0, 0 }, 0.2f).SetEase(Ease::OutCubic).SetLink(Owner());
        Tagged(TweenIDDestroy) = fade;
        // An exception from the tween is logged and then passed over, so the card is still
        // destroyed below. The OnTable test keeps a card that is already destroyed from being
        // destroyed again.
        co_await fade;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
    if (OnTable(self))
        engine::Destroy(Owner());
}

}
