/*
 * Runs the seat's switch from chips to points as one coroutine, started by the first round of a
 * game or by a table sync. Each of the three moving parts is kept as a group with a resting and a
 * second position: WhenAwake finds the objects, WhenStarted measures them, and Reset and Show move
 * them between the two. _currentState turns to points only when Show has run to its end, and a
 * sync reads it to decide whether the change still has to be played.
 */
#include "table/screen/AvatarChipPointAnimator.h"

#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "table/model/GameManager.h"
#include "ui/UiTweens.h"

namespace qb {

namespace {

constexpr float PulseScale = 1.2f;
constexpr float PulseSeconds = 0.2f;
constexpr float ShowAt = 1;
constexpr double PauseAfterCost = 0.5;
constexpr double PauseBeforePoints = 0.2;

// Grows to 1.2 and back at 0 s, then fades and moves at 1 s.
engine::Sequence PulseThenFadeAndMove(engine::CanvasGroup* group, engine::RectTransform* rect, float alpha, engine::Vector3 to)
{
    // The pulse takes 2 * 0.2 = 0.4 s, then the object stands still until 1 s, and the fade and
    // move end at 1.5 s. Without a canvas group the fade is left out and the move still runs.
    auto sequence = engine::Sequence::Create();
    sequence.Insert(0, UiTweens::Scale(rect, PulseScale, PulseSeconds).SetEase(engine::Ease::OutExpo).SetLoops(2, engine::LoopType::Yoyo));
    if (group)
        sequence.Insert(ShowAt, UiTweens::Fade(group, alpha, AvatarChipPointAnimator::DurationShow).SetEase(engine::Ease::OutExpo));
    sequence.Insert(ShowAt, UiTweens::MoveLocal(rect, to, AvatarChipPointAnimator::DurationShow).SetEase(engine::Ease::OutExpo));
    sequence.SetTarget(rect).SetLink(rect);
    return sequence;
}

}

AvatarChipPointAnimator::Group AvatarChipPointAnimator::Find(engine::GameObject* object)
{
    // A null object gives a group with null pointers, which the other methods test before use.
    Group group;
    if (!object)
        return group;
    group.canvasGroup = object->GetComponent<engine::CanvasGroup>();
    group.transform = engine::RectTransform::Of(object);
    return group;
}

void AvatarChipPointAnimator::WhenAwake()
{
    _chips = Find(chipContainer);
    _points = Find(pointsObject);
    _reduced = Find(textReducedAmount);
}

void AvatarChipPointAnimator::WhenStarted()
{
    // Positions are read before this class moves anything, so resting is the scene's own layout.
    // Chips resting at y = 10 leave towards 50, while points resting at 10 wait at -30. The cost
    // label changes y alone.
    if (_chips.transform) {
        _chips.resting = _chips.transform->LocalPosition();
        _chips.other = _chips.resting + engine::Vector3(0, MoveAmountY, 0);
    }
    if (_points.transform) {
        _points.resting = _points.transform->LocalPosition();
        _points.other = _points.resting - engine::Vector3(0, MoveAmountY, 0);
    }
    if (_reduced.transform) {
        _reduced.resting = _reduced.transform->LocalPosition();
        _reduced.other = { _reduced.resting.x, reducedAmountTargetY, _reduced.resting.z };
    }
    // Has to follow the measuring, since it places the groups at the positions just stored.
    Reset();
}

void AvatarChipPointAnimator::WhenEnabled()
{
    // The handlers capture this and the events are static, so the subscriptions must not outlive
    // the component; WhenDisabled drops them.
    _subscriptions += GameManager::OnRoundStarted.Subscribe([this](int64_t cost, bool firstRound) { OnRoundStarted(cost, firstRound); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) { OnTableSynced(); });
    _subscriptions += WhenPostGameAnimationComplete.Subscribe([this] { Reset(); });
}

void AvatarChipPointAnimator::KillTweens(const Group& group)
{
    if (group.canvasGroup)
        UiTweens::Stop(group.canvasGroup);
    if (group.transform)
        UiTweens::Stop(group.transform);
}

void AvatarChipPointAnimator::Place(Group& group, float alpha, engine::Vector3 position)
{
    if (group.canvasGroup)
        group.canvasGroup->SetAlpha(alpha);
    if (group.transform) {
        group.transform->SetLocalPosition(position);
        // A pulse stopped halfway can leave a scale of up to 1.2, so it is put back along with the
        // position.
        group.transform->SetLocalScale({ 1, 1, 1 });
    }
}

void AvatarChipPointAnimator::Reset()
{
    // Tweens are stopped before the groups are placed; a running one would overwrite the new
    // values.
    KillTweens(_chips);
    KillTweens(_points);
    KillTweens(_reduced);
    Place(_chips, 1, _chips.resting);
    Place(_points, 0, _points.other);
    Place(_reduced, 0, _reduced.resting);
    _currentState = StateChips;
}

void AvatarChipPointAnimator::OnRoundStarted(int64_t gameCost, bool firstRound)
{
    // The entry cost is shown once per game, so later rounds leave the points in place.
    if (firstRound)
        engine::FireAndForget(Show(gameCost), "AvatarChipPointAnimator.Show");
}

void AvatarChipPointAnimator::OnTableSynced()
{
    // Once the points are showing, a further sync does not play the change again.
    if (_currentState != StateChips)
        return;
    if (auto* game = GameManager::Instance())
        engine::FireAndForget(Show(game->Session().GameCost), "AvatarChipPointAnimator.Show");
}

engine::Task<> AvatarChipPointAnimator::Show(int64_t gameCost)
{
    // With canvas groups present, the run takes 1.5 + 0.5 + 1 + 1.5 + 0.2 + 0.5 = 5.2 s.
    Reset();
    if (textReducedChips)
        textReducedChips->SetText("-" + Helpers::ToCurrency(gameCost));
    if (!_chips.transform || !_points.transform || !_reduced.transform)
        co_return;
    // The component may be destroyed during a wait, so the handle is tested before members are
    // used again. The pause after the first sequence uses none, so one test after it covers both
    // waits.
    engine::Handle<AvatarChipPointAnimator> self(this);
    co_await PulseThenFadeAndMove(_reduced.canvasGroup, _reduced.transform, 1, _reduced.other);
    co_await engine::Delay(PauseAfterCost);
    if (!self)
        co_return;
    if (_reduced.canvasGroup)
        co_await UiTweens::Fade(_reduced.canvasGroup, 0, DurationCounter).SetEase(engine::Ease::OutSine);
    if (!self)
        co_return;
    co_await PulseThenFadeAndMove(_chips.canvasGroup, _chips.transform, 0, _chips.other);
    co_await engine::Delay(PauseBeforePoints);
    if (!self)
        co_return;
    // Not awaited, so the points fade in while they slide; both last DurationShow.
    if (_points.canvasGroup)
        UiTweens::Fade(_points.canvasGroup, 1, DurationShow).SetEase(engine::Ease::OutExpo);
    co_await UiTweens::MoveLocal(_points.transform, _points.resting, DurationShow).SetEase(engine::Ease::OutExpo);
    if (self)
        _currentState = StatePoints;
}

}
