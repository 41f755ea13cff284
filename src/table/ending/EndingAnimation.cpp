/*
 * Plays the reveal at the end of a hand: the avatars move aside, both hands are laid out as melds
 * and deadwood, cards that fit the finisher's melds are added to them, and the deadwood is counted
 * and its difference flies to the winner. Game events store the result and the finishing text's
 * end starts the sequence, which runs as a chain of coroutines. They share the result, its
 * cancellation token, the lists of rows and the deadwood stacks. The steps handle cancellation
 * themselves, so that the chain can still reach the clean-up, which pays out the points if that
 * has not happened yet.
 */
#include "table/ending/EndingAnimation.h"

#include "engine/ui/Screen.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "foundation/VibrationManager.h"
#include "table/cards/Card.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/FeedbackManager.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/Hand.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/EndingGroup.h"
#include "table/ending/EndingSounds.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "table/screen/PostGamePanel.h"
#include "table/screen/TableSeat.h"
#include "ui/UiTweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

using engine::Vector2;
using engine::Vector3;

namespace {

bool InTutorial()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

// Spells the values with a capital letter for the log messages below.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The target lets KillTarget on this transform stop the tween, and the link ties it to the
// transform's object.
engine::Tween MoveWorld(engine::Transform* transform, Vector3 end, float duration)
{
    const auto property = engine::TransformProperties::Position(transform);
    return engine::Tweens::To(property.get, property.set, end, duration).SetTarget(transform).SetLink(transform->Owner());
}

engine::Tween ScaleWorld(engine::Transform* transform, Vector3 end, float duration)
{
    const auto property = engine::TransformProperties::LocalScale(transform);
    return engine::Tweens::To(property.get, property.set, end, duration).SetTarget(transform).SetLink(transform->Owner());
}

// Accepts null, so callers can pass an unset label and test the result once.
engine::Transform* TransformOf(const engine::Component* component)
{
    return component ? engine::Transform::Of(component->Owner()) : nullptr;
}

}

// ---------------------------------------------------------------- controls

void EndingAnimationControls::WhenAwake()
{
    if (!buttonContainer)
        return;
    for (size_t i = 0; i < buttonContainer->ChildCount(); ++i)
        _chatButtons.emplace_back(engine::RectTransform::Of(buttonContainer->Child(i)));
}

void EndingAnimationControls::WhenStarted()
{
    if (shades)
        shades->SetAlpha(0);
    for (auto& button : _chatButtons)
        if (button)
            button->SetLocalScale({ 0, 0, 0 });
}

void EndingAnimationControls::Show()
{
    if (!shades)
        return;
    // Stops a fade that Hide may still be running, since both would write the same alpha.
    engine::Tweens::KillTarget(shades.Get());
    AnimationHelpers::Appear(shades.Get(), 1, 0.4f);
}

void EndingAnimationControls::Hide()
{
    if (shades) {
        engine::Tweens::KillTarget(shades.Get());
        AnimationHelpers::Disappear(shades.Get(), 0, 0.4f);
    }
    ToggleChatButtons(false);
}

// Both directions first snap a button to zero scale. Hiding is therefore immediate, and showing
// grows it from nothing with a slight overshoot. The delay rises by DelayBetweenButtons per index,
// so the first button waits 0.5 seconds and the third 0.5 plus two such steps. An empty slot keeps
// its turn in the timing.
void EndingAnimationControls::ToggleChatButtons(bool visible)
{
    const float target = visible ? 1.f : 0.f;
    for (size_t k = 0; k < _chatButtons.size(); ++k) {
        auto* button = _chatButtons[k].Get();
        if (!button)
            continue;
        engine::Tweens::KillTarget(button);
        button->SetLocalScale({ 0, 0, 0 });
        UiTweens::Scale(button, target, DurationScale)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.5f + DelayBetweenButtons * static_cast<float>(k));
    }
}

// ---------------------------------------------------------------- life

void EndingAnimation::WhenStarted()
{
    FindWinnerPlaces();
    if (avatarOpponent) {
        // New cards of the opponent are created at this world point, so that they seem to come out
        // of the avatar, which itself lives on the canvas.
        const Vector2 at = Helpers::GetWorldPositionOfCanvasElement(avatarOpponent.Get());
        _opponentEndingAnimationStartPosition = { at.x, at.y, 0 };
    }
    if (auto* label = TransformOf(playerDeadwoodSumLabel.Get())) {
        _playerLabelPosition = label->Position();
        _playerLabelScale = label->LocalScale();
    }
    if (auto* label = TransformOf(opponentDeadwoodSumLabel.Get())) {
        _opponentLabelPosition = label->Position();
        _opponentLabelScale = label->LocalScale();
    }
    if (endingAreaDeadwoodRightEdge)
        _deadwoodRightEdge = endingAreaDeadwoodRightEdge->LocalPosition().x;
    HideAllComponents();
}

// Connects the reveal to the game's events. The result can arrive by two of them, the finishing
// throw and the end of the game, and both store it in _endingResponse before the text animation's
// end starts the reveal that reads it.
void EndingAnimation::WhenEnabled()
{
    _subscriptions += Card::OnFinishingThrowCompleted.Subscribe([this](Card*, const EndingRef& result) { _endingResponse = result; });
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const EndingRef& result) { OnGameFinished(result); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
        // A new hand must not begin with captions, outlines or totals of the last one on the
        // table.
        if (state == GameState::Starting || state == GameState::DealingCards)
            HideAllComponents();
    });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { OnGameReset(); });
    _subscriptions += FinishingThrowAnimation::OnTextAnimationCompleted.Subscribe([this] {
        if (!InTutorial() && endingAnimationControls)
            endingAnimationControls->Show();
        auto reveal = StartAnimation();
    });
    _subscriptions += FinishingThrowAnimation::OnTextAnimationInterrupted.Subscribe([this] {
        for (auto* avatar : { avatarPlayer.Get(), avatarOpponent.Get() })
            if (avatar)
                avatar->SetLocalScale({ 1, 1, 1 });
    });
}

// Empties the card lists along with storing the result, so cards from an earlier hand can't be
// counted in this one.
void EndingAnimation::OnGameFinished(const EndingRef& result)
{
    _endingResponse = result;
    _playersDeadwoodCardStack.clear();
    _opponentsDeadwoodCardStack.clear();
    _allCards.clear();
}

void EndingAnimation::OnGameReset()
{
    ClearExistingGroups();
    RestoreAvatars();
    RemoveDeadwoodTextAndOutlines();
}

// Asked for anew by each step rather than kept in a member, because the token belongs to the
// current result. Without a result the steps get a default token.
engine::CancellationToken EndingAnimation::Token() const
{
    return _endingResponse ? _endingResponse->AnimationCancellationToken() : engine::CancellationToken {};
}

// True when the local seat finished the hand, which is not the same as having won it: in an
// undercut the finisher loses. The layout uses this test, while the points use MyRoundWin.
bool EndingAnimation::Mine() const
{
    auto* game = GameManager::Instance();
    return _endingResponse && game && _endingResponse->MyEnding(game->Session().MyPosition);
}

void EndingAnimation::HideAllComponents()
{
    // This runs inside event handlers and the clean-up, so an exception is logged here and does
    // not stop the caller.
    try {
        for (auto* part : { knockAnimation.Get(), ginAnimation.Get(), gin25Text.Get(), undercut25Text.Get(), deadwoodText.Get() })
            Helpers::SetActive(part, false);
        Helpers::SetActive(playerDeadwoodOutline.Get(), false);
        Helpers::SetActive(opponentDeadwoodOutline.Get(), false);
        for (auto* label : { playerDeadwoodSumLabel.Get(), opponentDeadwoodSumLabel.Get() })
            if (label)
                label->SetActive(false);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

void EndingAnimation::RemoveDeadwoodTextAndOutlines()
{
    Helpers::SetActive(playerDeadwoodOutline.Get(), false);
    Helpers::SetActive(opponentDeadwoodOutline.Get(), false);
    Helpers::SetActive(deadwoodText.Get(), false);
}

// Each flag is set when its avatar arrives at the winner place and cleared here, so a second call,
// such as a reset after a finished reveal, moves nothing. The running tweens are killed first
// because they would pull against the way back.
void EndingAnimation::RestoreAvatars()
{
    constexpr float Seconds = 0.25f;
    if (_isPlayerAvatarOnCenter && avatarPlayer) {
        _isPlayerAvatarOnCenter = false;
        engine::Tweens::KillTarget(avatarPlayer.Get());
        avatarPlayer->SetLocalScale({ 1, 1, 1 });
        UiTweens::Move(avatarPlayer.Get(), _playerAvatarsOriginalPosition, Seconds).SetEase(engine::Ease::OutQuad);
    }
    if (_isOpponentAvatarOnLeft && avatarOpponent) {
        _isOpponentAvatarOnLeft = false;
        engine::Tweens::KillTarget(avatarOpponent.Get());
        avatarOpponent->SetLocalScale({ 1, 1, 1 });
        UiTweens::Move(avatarOpponent.Get(), { _opponentAvatarsOriginalPosition.x, _opponentAvatarsOriginalPosition.y, 0 }, Seconds)
            .SetEase(engine::Ease::OutQuad);
    }
}

// ---------------------------------------------------------------- the sequence

engine::Task<> EndingAnimation::StartAnimation()
{
    return _sequences.Run(RunAnimation(), "EndingAnimation");
}

// The steps run strictly one after another, since each uses what the one before left behind: the
// count needs the stacks that the layout filled. The steps catch a cancellation themselves and
// return normally, so RestoreAfterAnimation is reached after a cut-short reveal too.
engine::Task<> EndingAnimation::RunAnimation()
{
    _inAnimation = true;
    // Reset per reveal; GivePoints sets it so that the seat is paid once.
    _pointsGiven = false;
    bool cancelled = false;
    try {
        co_await MoveAvatarsToEndingPositions();
        co_await ShowOpenedGroups();
        co_await CountDeadwoodAndMoveLabels();
        RestoreAfterAnimation();
    } catch (const engine::OperationCanceled&) {
        cancelled = true;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Unhandled failure of the end-of-hand reveal");
    }
    if (cancelled)
        engine::Debug::LogWarning("OperationCanceledException at StartAnimation!");
}

// The winner places are screen points. A window that changes its size or shape moves
// them; the camera follows the new shape in its own late update, so they are found again
// on the frame after, while the table's own camera is the live one.
void EndingAnimation::Update()
{
    const std::pair size { engine::Screen::Width(), engine::Screen::Height() };
    if (size == _winnerPlacesScreen || _inAnimation) {
        _windowResized = false;
        return;
    }
    // The first frame with a new size sets the flag and the next one does the work. For a change
    // from 1600 by 900 to 1200 by 900, frame one finds false and waits, and frame two finds true
    // and measures. During a reveal the flag is held at false, so the two-frame wait starts over
    // afterwards.
    if (std::exchange(_windowResized, true))
        FindWinnerPlaces();
}

void EndingAnimation::FindWinnerPlaces()
{
    // Storing the measured size is what makes Update quiet again until the next change.
    _winnerPlacesScreen = { engine::Screen::Width(), engine::Screen::Height() };
    _windowResized = false;
    if (playerAvatarWinnerWorldPosition)
        _playerAvatarWinnerPos2D = Helpers::GetScreenPosFromWorld(playerAvatarWinnerWorldPosition.Get());
    if (opponentAvatarWinnerWorldPosition)
        _opponentAvatarWinnerPos2D = Helpers::GetScreenPosFromWorld(opponentAvatarWinnerWorldPosition.Get());
}

// ---------------------------------------------------------------- step 1

engine::Task<> EndingAnimation::MoveAvatarsToEndingPositions()
{
    const auto token = Token();
    if (token.IsCancellationRequested()) {
        engine::Debug::LogWarning("AnimationCancellationTokenSource cancelled at MoveAvatarsToEndingPositions");
        RestoreAvatars();
        co_return;
    }
    // Without both avatars this step is skipped and the rest of the reveal goes on.
    if (!avatarPlayer || !avatarOpponent)
        co_return;
    // The places must be read before the moves start, because RestoreAvatars sends the avatars
    // back to them.
    const Vector3 opponentAt = avatarOpponent->Position();
    _opponentAvatarsOriginalPosition = { opponentAt.x, opponentAt.y };
    _playerAvatarsOriginalPosition = avatarPlayer->Position();
    avatarPlayer->SetLocalScale({ 1, 1, 1 });
    avatarOpponent->SetLocalScale({ 1, 1, 1 });
    bool cancelled = false;
    try {
        // The callbacks can run after this component is gone, so they test a handle in place of
        // using a bare this.
        engine::Handle<EndingAnimation> self(this);
        auto sequence = engine::Sequence::Create();
        sequence.Append(UiTweens::Move(avatarOpponent.Get(), { _opponentAvatarWinnerPos2D.x, _opponentAvatarWinnerPos2D.y, 0 }, 0.5f)
                            .SetEase(engine::Ease::OutSine)
                            .OnComplete([self] {
                                if (self)
                                    self->_isOpponentAvatarOnLeft = true;
                            }));
        // Joined to the first move, so both avatars travel during the same half second.
        sequence.Join(UiTweens::Move(avatarPlayer.Get(), { _playerAvatarWinnerPos2D.x, _playerAvatarWinnerPos2D.y, 0 }, 0.5f)
                          .SetEase(engine::Ease::OutSine)
                          .OnComplete([self] {
                              if (self)
                                  self->_isPlayerAvatarOnCenter = true;
                          }));
        sequence.SetLink(Owner());
        co_await sequence.WithCancellation(token);
    } catch (const engine::OperationCanceled&) {
        cancelled = true;
    }
    if (cancelled) {
        engine::Debug::LogWarning("OperationCanceledException at MoveAvatarsToEndingPositions");
        RestoreAvatars();
    }
}

// ---------------------------------------------------------------- step 2

engine::Task<> EndingAnimation::ShowOpenedGroups()
{
    const auto token = Token();
    // The row lists are emptied here as well, so that later steps find no rows from an earlier
    // hand.
    if (!_endingResponse || token.IsCancellationRequested()) {
        engine::Debug::LogWarning("AnimationCancellationTokenSource was cancelled before ShowOpenedGroups");
        _playerEndingGroups.clear();
        _opponentEndingGroups.clear();
        co_return;
    }
    // The waits below let events run that may assign _endingResponse. A local reference and a seat
    // decided once keep this whole step on a single result.
    const EndingRef result = _endingResponse;
    const bool mine = Mine();
    try {
        // The finisher's cards are laid out first, then the other side's. Groups and Deadwood
        // belong to the finisher, so with mine true they go to the player's area and
        // OpponentGroups to the top one; with mine false the areas swap.
        co_await PlaceEndingCards(result->Groups, result->Deadwood, mine);
        co_await engine::Delay(0.5, token);
        co_await PlaceEndingCards(result->OpponentGroups, result->OpponentDeadwood, !mine);
        // Cards can be added once both sides lie open, because the search needs the finisher's
        // melds and the other side's deadwood row.
        if (result->HasAddables()) {
            co_await engine::Delay(1, token);
            co_await ShowAddables(*result->AddResults);
        }
        co_await engine::Delay(0.5, token);
    } catch (const engine::OperationCanceled&) {
        engine::Debug::LogWarning("Operation cancelled in ShowOpenedGroups");
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Exception at ShowOpenedGroups ") + error.what());
    }
}

// Finds where each meld's row starts, in units local to the area. A row is taken as HalfCardWidth
// plus MinHorizontalGap for each card after the first, so three cards count two gaps. The next row
// starts after that width and GroupGap. An empty meld is measured as one card, which keeps the
// width from shrinking below half a card.
std::vector<Vector3> EndingAnimation::PrecomputePositions(const std::vector<CardGroup>& groups)
{
    std::vector<Vector3> positions;
    float x = 0;
    float previousWidth = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 0)
            x += previousWidth + GroupGap;
        positions.push_back({ x, 0, 0 });
        const auto count = static_cast<float>(std::max<size_t>(groups[i].Cards.size(), 1));
        previousWidth = EndingGroup::HalfCardWidth + EndingGroup::MinHorizontalGap * (count - 1);
    }
    return positions;
}

// Lays out one side, melds before deadwood, so that a deadwood row ends up last in the side's
// list; DrawDeadwoodContainer and AddAddable look for it there. The counter is passed by reference
// into both helpers, which is sound because this coroutine waits for each before going on.
engine::Task<> EndingAnimation::PlaceEndingCards(const std::vector<CardGroup>& groups, const std::vector<int>& deadwood, bool isPlayer)
{
    const auto token = Token();
    (isPlayer ? _playerEndingGroups : _opponentEndingGroups).clear();
    int opened = 0;
    if (!groups.empty())
        co_await PlaceMelds(groups, isPlayer, opened);
    co_await engine::Delay(0.25, token);
    if (!deadwood.empty())
        co_await PlaceDeadwood(deadwood, isPlayer, opened);
    // A hand holds at least ten cards, so a lower count means that the result was incomplete or
    // the layout stopped early. It is logged and the reveal continues.
    if (opened < 10)
        engine::Debug::LogError(fmt::format("TotalCards Opened {} < 10, isPlayer = {}", opened, TrueFalse(isPlayer)));
}

engine::Task<> EndingAnimation::PlaceMelds(const std::vector<CardGroup>& groups, bool isPlayer, int& opened)
{
    const auto token = Token();
    auto* area = (isPlayer ? endingAreaBottom : endingAreaTop).Get();
    auto& list = isPlayer ? _playerEndingGroups : _opponentEndingGroups;
    try {
        const auto positions = PrecomputePositions(groups);
        for (size_t c = 0; c < groups.size(); ++c) {
            auto* row = CreateEndingGroup(positions[c], groups[c], area, isPlayer);
            list.push_back(row);
            co_await engine::Delay(0.05, token);
            opened += static_cast<int>(groups[c].Cards.size());
            PlayEndingSound(SoundKey::CardGroupOpen);
            for (size_t i = 0; i < groups[c].Cards.size(); ++i) {
                const int id = groups[c].Cards[i];
                // The opponent's ids are sent as -1 - id, so card 0 becomes -1 and card 5 becomes
                // -6. Without the extra 1, card 0 would look like a card of the player's own hand.
                Card* card = isPlayer ? HandCard(id, {}) : HandCard(-1 - id, _opponentEndingAnimationStartPosition);
                if (isPlayer)
                    row->AddFromHand(card, static_cast<int>(i), false);
                else
                    row->AddFromOpponent(card, static_cast<int>(i), false);
                _allCards.push_back(card);
                co_await engine::Delay(0.1, token);
            }
            co_await engine::Delay(0.1, token);
        }
    } catch (const engine::OperationCanceled&) {
        engine::Debug::LogWarning("Operation cancelled at PlaceEndingCards.");
    } catch (const std::exception& error) {
        // The list is put together for the log alone; the last comma is dropped.
        std::string melds;
        for (const auto& group : groups)
            melds += group.ToString() + ",";
        if (!melds.empty())
            melds.pop_back();
        engine::Debug::Log(fmt::format("Exception at placing groups, isPlayer = {}, groups = {}", TrueFalse(isPlayer), melds));
        engine::Debug::LogException(error);
    }
}

engine::Task<> EndingAnimation::PlaceDeadwood(const std::vector<int>& deadwood, bool isPlayer, int& opened)
{
    const auto token = Token();
    auto* area = (isPlayer ? endingAreaBottom : endingAreaTop).Get();
    auto& stack = isPlayer ? _playersDeadwoodCardStack : _opponentsDeadwoodCardStack;
    try {
        const int n = static_cast<int>(deadwood.size());
        opened += n;
        // The row is set from the right edge: four cards start three gaps to its left, and a
        // single card starts at the edge itself. A longer row therefore grows leftwards.
        const float start = _deadwoodRightEdge - EndingGroup::MinHorizontalGap * static_cast<float>(n - 1);
        auto* row = CreateDeadwoodGroup({ start, 0, 0 }, area, isPlayer);
        (isPlayer ? _playerEndingGroups : _opponentEndingGroups).push_back(row);
        // The outline looks up the last row in the list, so the new row must have been pushed
        // before this call.
        DrawDeadwoodContainer(isPlayer);
        double delay = 0;
        for (int i = 0; i < n; ++i) {
            // The pause grows with each card from 0.01 to 0.02 and so on, and stays at 0.1 from
            // the tenth card.
            delay = std::min(delay + 0.01, 0.1);
            const int id = deadwood[size_t(i)];
            Card* card = isPlayer ? HandCard(id, {}) : HandCard(-1 - id, _opponentEndingAnimationStartPosition);
            if (isPlayer) {
                stack.emplace_back(card);
                _allCards.push_back(card);
                row->AddFromHand(card, i, true);
            } else {
                row->AddFromOpponent(card, i, true);
            }
            co_await engine::Delay(delay, token);
            if (i == 0)
                Helpers::SetActive(deadwoodText.Get(), true);
            if (!isPlayer) {
                stack.emplace_back(card);
                _allCards.push_back(card);
            }
        }
    } catch (const engine::OperationCanceled&) {
        engine::Debug::LogWarning("Operation cancelled at PlaceEndingCards deadwood.");
    } catch (const std::exception& error) {
        engine::Debug::Log(fmt::format("Exception at placing groups, isPlayer = {}, deadwood = System.Int32[]", TrueFalse(isPlayer)));
        engine::Debug::LogException(error);
    }
}

// A card of the player's hand by id, or a new one; the opponent's cards are always new
// (asked for with a negative id, which no hand card has).
Card* EndingAnimation::HandCard(int id, Vector3 createdAt)
{
    // Cards already placed in a row are passed over, so the search doesn't take a card that
    // another row holds. If no card matches, or there is no hand, a new one is made.
    if (id >= 0 && hand)
        for (size_t i = 0; i < hand->Owner()->ChildCount(); ++i)
            if (auto* card = hand->Owner()->Child(i)->GetComponent<Card>(); card && !card->InEndingGroup && card->Id() == id)
                return card;
    // Undoes the encoding: -6 gives -1 + 6, which is card 5 again.
    const int cardId = id >= 0 ? id : -1 - id;
    auto* card = CardTemplate::Instantiate(hand ? hand->Owner() : nullptr, createdAt);
    card->SetData(CardData(cardId));
    return card;
}

// Uses the prefab factory if there is one, and falls back to a bare object if it is unset or
// returns null. The group component is likewise added when the object lacks it. The row is also
// noted in _rows, the list from which ClearEndingGroups destroys rows.
EndingGroup* EndingAnimation::CreateRow(const std::string& name, Vector3 position, engine::Transform* parent, bool isPlayer)
{
    engine::GameObject* object = endingGroupPrefab ? endingGroupPrefab(parent ? parent->Owner() : nullptr) : nullptr;
    if (!object)
        object = engine::Transform::CreateObject(name, parent)->Owner();
    object->SetName(name);
    auto* group = object->GetComponent<EndingGroup>();
    if (!group)
        group = object->AddComponent<EndingGroup>();
    engine::Transform::Of(object)->SetLocalPosition(position);
    group->IsPlayer = isPlayer;
    _rows.emplace_back(group);
    return group;
}

EndingGroup* EndingAnimation::CreateEndingGroup(Vector3 position, const CardGroup& meld, engine::Transform* parent, bool isPlayer)
{
    auto* group = CreateRow(std::string(isPlayer ? "Player " : "Opponent ") + "Group " + std::to_string(meld.Id), position, parent, isPlayer);
    group->Id = meld.Id;
    group->Index = meld.Id;
    // Kept apart from the game's subscriptions, so these can be dropped with the rows at the end
    // of each reveal.
    _rowSubscriptions += group->OnBeforeCardAdded.Subscribe([this](EndingGroup* row) { OnBeforeCardAdded(row); });
    return group;
}

EndingGroup* EndingAnimation::CreateDeadwoodGroup(Vector3 position, engine::Transform* parent, bool isPlayer)
{
    auto* group = CreateRow(std::string(isPlayer ? "Player " : "Opponent ") + "Deadwood", position, parent, isPlayer);
    group->IsDeadwood = true;
    // A deadwood row has no meld id. The IsDeadwood flag is what keeps it out of the meld search
    // and the shifting.
    group->Id = -1;
    return group;
}

// Sizes the frame before the cards arrive, which is why the bounds are computed from the number of
// cards in the result and not from the row's content.
void EndingAnimation::DrawDeadwoodContainer(bool isPlayer)
{
    auto* outline = (isPlayer ? playerDeadwoodOutline : opponentDeadwoodOutline).Get();
    const auto& list = isPlayer ? _playerEndingGroups : _opponentEndingGroups;
    if (!outline || list.empty())
        return;
    // The result lists the finisher's deadwood first, whichever seat finished.
    const bool finisher = isPlayer == Mine();
    const int count = static_cast<int>((finisher ? _endingResponse->Deadwood : _endingResponse->OpponentDeadwood).size());
    const auto box = list.back()->ComputeBounds(count);
    // One unit of margin around the cards.
    outline->SetSize({ (box.extents.x + 0.5f) * 2, (box.extents.y + 0.5f) * 2 });
    engine::Transform::Of(outline->Owner())->SetPosition(box.centre);
    AnimationHelpers::Appear(outline, 1, 0.5f);
}

// Makes room before a row grows. When a card joins the row with index 1, the rows with index 2 and
// 3 on the same side shift right, while row 0 and the deadwood stay.
void EndingAnimation::OnBeforeCardAdded(EndingGroup* group)
{
    engine::Debug::Log("Card will be added to ending group!");
    for (auto* row : group->IsPlayer ? _playerEndingGroups : _opponentEndingGroups)
        if (!row->IsDeadwood && row->Index > group->Index)
            row->ShiftRight();
}

// Orders by meld, then the left additions outwards, then the right ones upwards. Positions 4, -2,
// 3, -1 in one meld become -1, -2, 3, 4. Since each card is put at the current end of the row, -1
// has to go on before -2 to end up next to the meld.
void EndingAnimation::SortDeadwoodResults(std::vector<DeadwoodAddResult>& results)
{
    std::stable_sort(results.begin(), results.end(), [](const DeadwoodAddResult& x, const DeadwoodAddResult& y) {
        if (x.GroupIndex != y.GroupIndex)
            return x.GroupIndex < y.GroupIndex;
        if (x.InGroupIndex < 0 && y.InGroupIndex < 0)
            return y.InGroupIndex < x.InGroupIndex;
        return x.InGroupIndex < y.InGroupIndex;
    });
}

// Takes the list by value: sorting leaves the shared result as it was, and the elements stay alive
// across the waits while AddAddable holds a reference to one.
engine::Task<> EndingAnimation::ShowAddables(std::vector<DeadwoodAddResult> results)
{
    SortDeadwoodResults(results);
    for (const auto& result : results) {
        // The mark comes before the move, so CountDeadwood later leaves this card out of the sum.
        MarkAddable(result);
        co_await AddAddable(result);
    }
}

void EndingAnimation::MarkAddable(const DeadwoodAddResult& result)
{
    // Cards are added to the finisher's melds, so the one to mark lies in the other side's stack.
    auto& stack = Mine() ? _opponentsDeadwoodCardStack : _playersDeadwoodCardStack;
    for (auto& card : stack)
        if (card && card->Id() == result.DeadwoodCardId) {
            card->RemovedFromDeadwoodAsAddable();
            return;
        }
}

engine::Task<> EndingAnimation::AddAddable(const DeadwoodAddResult& result)
{
    const bool mine = Mine();
    const auto& finisher = mine ? _playerEndingGroups : _opponentEndingGroups;
    const auto& other = mine ? _opponentEndingGroups : _playerEndingGroups;
    const auto meld = std::find_if(finisher.begin(), finisher.end(),
        [&](const EndingGroup* row) { return row->Id == result.GroupIndex && !row->IsDeadwood; });
    // Expects the deadwood row at the back of the other side's list, where the layout puts it.
    // Without such a row there is nothing to add and the error below is logged.
    Card* deadwoodCard = other.empty() || !other.back()->IsDeadwood ? nullptr : other.back()->FindCard(result.DeadwoodCardId);
    if (!deadwoodCard || meld == finisher.end()) {
        engine::Debug::LogError(fmt::format("Couldn't find a deadwood card in Ending groups, myEnding {}", TrueFalse(mine)));
        co_return;
    }
    EndingGroup* row = *meld;
    const bool left = result.InGroupIndex < 0;
    Card* neighbour = left ? row->GetLeftCard() : row->GetRightCard();
    try {
        // The neighbour's place is read before the new card joins the row. With the neighbour at
        // 4, a left addition is inserted at 4 and a right one at 5, so _allCards keeps the order
        // seen on the table.
        const auto at = std::find(_allCards.begin(), _allCards.end(), neighbour);
        const auto index = at - _allCards.begin();
        // Not a conditional around the await: the compiler would start both additions.
        Card* copy = nullptr;
        if (left)
            copy = co_await row->AddLeft(deadwoodCard, Token());
        else
            copy = co_await row->AddRight(deadwoodCard, Token());
        // The list can change during the wait, so the index is capped at its present length; a
        // neighbour that was not found puts the copy at the end.
        if (copy && neighbour)
            _allCards.insert(_allCards.begin() + std::min<std::ptrdiff_t>(index + (left ? 0 : 1), std::ssize(_allCards)), copy);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

// ---------------------------------------------------------------- step 3

engine::Task<> EndingAnimation::CountDeadwoodAndMoveLabels()
{
    if (!InTutorial() && endingAnimationControls)
        endingAnimationControls->ShowChatButtons();
    // A cancelled reveal skips the counting but still pays the winner at once.
    if (Token().IsCancellationRequested()) {
        engine::Debug::LogWarning("AnimationCancellationTokenSource was cancelled before CountDeadwoodAndMoveLabels");
        AddPointsToWinnerAvatar();
        co_return;
    }
    try {
        PlayEndingSound(SoundKey::CounterDeadwood);
        const bool mine = Mine();
        // Both counts run side by side and neither is awaited: the fixed delay below decides when
        // the labels move on. Both sums are set before the first wait inside CountDeadwood, so the
        // difference doesn't depend on how far the hops have come.
        auto first = CountDeadwood(mine);
        auto second = CountDeadwood(!mine);
        engine::Debug::Log("Deadwood counted");
        co_await engine::Delay(DelayAfterCountingDeadwood, Token());
        co_await MoveSumLabelsToCenter();
        co_await FindWinnerAndMoveToWinner();
    } catch (const engine::OperationCanceled&) {
        engine::Debug::LogWarning("OperationCanceledException at CountDeadwoodAndMoveLabels");
    }
}

engine::Task<> EndingAnimation::CountDeadwood(bool isPlayer)
{
    engine::Debug::Log(isPlayer ? "Counting players deadwood." : "Counting opponents deadwood.");
    auto* label = (isPlayer ? playerDeadwoodSumLabel : opponentDeadwoodSumLabel).Get();
    // A copy, because the loop waits between cards and an event may clear the member list
    // meanwhile, which would break the iterators.
    const auto stack = isPlayer ? _playersDeadwoodCardStack : _opponentsDeadwoodCardStack;
    const auto token = Token();
    if (auto* transform = TransformOf(label)) {
        transform->SetLocalScale(isPlayer ? _playerLabelScale : _opponentLabelScale);
        transform->SetPosition(isPlayer ? _playerLabelPosition : _opponentLabelPosition);
        label->SetActive(true);
    }
    int sum = 0;
    // Cards marked as added to a meld no longer count against their holder.
    for (const auto& card : stack)
        if (card && !card->IsRemovedFromDeadwoodAsAddable && card->Data())
            sum += card->Data()->Sum();
    const auto count = static_cast<float>(stack.size());
    // Counting takes 0.15 seconds a card up to one second: four cards take 0.6, and seven or more
    // take the full second.
    const float duration = std::min(0.15f * count, 1.f);
    (isPlayer ? _playersDeadwoodSum : _opponentsDeadwoodSum) = sum;
    if (label)
        label->SetCountAsync(sum, duration, token);
    // Leaves before the division below; the label has already been told to count to 0.
    if (stack.empty())
        co_return;
    const float hop = (duration + HighlightNextCardDelay) / count;
    // Goes from the last card to the first. The two yoyo loops lift a card to a local height of
    // 0.25 and bring it back to where it was, and the wait between cards is shorter than a wave of
    // single hops would need, so the hops can overlap.
    for (auto card = stack.rbegin(); card != stack.rend(); ++card) {
        if (*card && (*card)->IsRemovedFromDeadwoodAsAddable)
            continue;
        if (auto* transform = *card ? (*card)->GetTransform() : nullptr) {
            const auto property = engine::TransformProperties::LocalPosition(transform);
            const Vector3 at = transform->LocalPosition();
            engine::Tweens::To(property.get, property.set, Vector3 { at.x, 0.25f, at.z }, hop)
                .SetLoops(2, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::OutCirc)
                .SetTarget(transform)
                .SetLink(transform->Owner());
        }
        co_await engine::Delay(HighlightNextCardDelay, token);
    }
}

// Brings both totals to the origin of their parents at full size.
engine::Task<> EndingAnimation::MoveSumLabelsToCenter()
{
    PlayEndingSound(SoundKey::MoveDeadwoodCenter);
    auto sequence = engine::Sequence::Create();
    bool first = true;
    for (auto* label : { TransformOf(playerDeadwoodSumLabel.Get()), TransformOf(opponentDeadwoodSumLabel.Get()) }) {
        if (!label)
            continue;
        const auto property = engine::TransformProperties::LocalPosition(label);
        auto move = engine::Tweens::To(property.get, property.set, Vector3 {}, DurationMergeSumLabels).SetEase(engine::Ease::OutQuart);
        // The first label found opens the sequence and the other tweens join it, so they start
        // together even when the player's label is missing.
        first ? sequence.Append(move) : sequence.Join(move);
        first = false;
        sequence.Join(ScaleWorld(label, { 1, 1, 1 }, DurationMergeSumLabels).SetEase(engine::Ease::OutQuart));
    }
    sequence.SetLink(Owner());
    co_await sequence.WithCancellation(Token());
}

// Turns the two totals into one: the opponent's label is hidden and the player's shows the
// difference, whoever won. Totals of 20 and 8 give 12.
engine::Task<> EndingAnimation::FindWinnerAndMoveToWinner()
{
    auto* game = GameManager::Instance();
    const bool myWin = _endingResponse && game && _endingResponse->MyRoundWin(game->Session().MyPosition);
    int diff = std::abs(_opponentsDeadwoodSum - _playersDeadwoodSum);
    if (opponentDeadwoodSumLabel)
        opponentDeadwoodSumLabel->SetActive(false);
    // SetCount also makes the difference the base of the next count, so the bonus below counts up
    // from it and not from zero.
    if (playerDeadwoodSumLabel)
        playerDeadwoodSumLabel->SetCount(diff);
    // If both flags are set, the gin caption and sound are used and the bonus is added once.
    if (_endingResponse && (_endingResponse->IsGin || _endingResponse->Undercut)) {
        diff += GinUndercutBonus;
        const bool gin = _endingResponse->IsGin;
        co_await ShowBonus((gin ? gin25Text : undercut25Text).Get(), gin ? SoundKey::Gin25 : SoundKey::Undercut25, diff);
    }
    engine::Debug::Log("Deadwood reduced.");
    co_await engine::Delay(DelayBeforeMovingToAvatar, Token());
    co_await MoveSumLabelToAvatar(myWin, diff);
}

// Shows the caption, then counts the label from the plain difference to the raised one. If a wait
// is cancelled the caption is not hidden here; HideAllComponents in the clean-up does it.
engine::Task<> EndingAnimation::ShowBonus(engine::GameObject* caption, SoundKey sound, int diff)
{
    co_await engine::Delay(DelayBeforeGinUndercut, Token());
    Helpers::SetActive(caption, true);
    PlayEndingSound(sound);
    if (auto* vibration = VibrationManager::Instance())
        vibration->Rigid();
    if (auto* feedback = FeedbackManager::Instance())
        feedback->SmallShake();
    co_await engine::Delay(DelayBeforeGinUndercutModification);
    if (playerDeadwoodSumLabel)
        co_await playerDeadwoodSumLabel->SetCountAsync(diff, UndercutGinModifierDuration, Token()).WithCancellation(Token());
    co_await engine::Delay(DelayAfterGinUndercutModified, Token());
    Helpers::SetActive(caption, false);
}

// Flies the label to the winner's avatar and shrinks it away, then gives the points. Without a
// label or avatar the flight is skipped and the points are given at once.
engine::Task<> EndingAnimation::MoveSumLabelToAvatar(bool toPlayer, int diff)
{
    PlayEndingSound(SoundKey::MovePointGapToAvatar);
    auto* label = TransformOf(playerDeadwoodSumLabel.Get());
    auto* avatar = (toPlayer ? avatarPlayer : avatarOpponent).Get();
    auto* seat = (toPlayer ? seatPlayer : seatOpponent).Get();
    if (label && avatar) {
        const Vector3 offset = seat ? seat->PointOffset() : Vector3 {};
        // Avatar and offset are in screen units while the label lives in the world, so the sum is
        // converted first. The label keeps its own z to stay at its depth.
        const Vector3 screen = avatar->Position() + offset;
        const Vector3 target = Helpers::ScreenToWorldPoint({ screen.x, screen.y, 0 });
        auto sequence = engine::Sequence::Create();
        sequence.Append(MoveWorld(label, { target.x, target.y, label->Position().z }, DurationSumToAvatar).SetEase(engine::Ease::OutQuart));
        sequence.Join(ScaleWorld(label, { 0, 0, 0 }, DurationSumToAvatar).SetEase(engine::Ease::OutQuad));
        sequence.SetLink(Owner());
        co_await sequence.WithCancellation(Token());
    }
    GivePoints(toPlayer, diff);
}

// The seat's points are the server's: the counted difference is what flies, the hand
// result's points are what the seat adds.
void EndingAnimation::GivePoints(bool toPlayer, int shown)
{
    // Several paths lead here, the flight's end, a cancelled count and the clean-up, and the flag
    // lets the first one through. Without a result the flag stays unset, as nothing was given.
    if (_pointsGiven || !_endingResponse)
        return;
    _pointsGiven = true;
    const int points = _endingResponse->PointsWon;
    if (shown != points)
        engine::Debug::LogWarning(fmt::format("The reveal counted {} points but the server gave {}; the seat takes the server's", shown, points));
    if (auto* seat = (toPlayer ? seatPlayer : seatOpponent).Get())
        seat->AddPoints(points);
}

// Passes the server's points as the shown ones too, so the mismatch warning stays silent when no
// flight has taken place.
void EndingAnimation::AddPointsToWinnerAvatar()
{
    auto* game = GameManager::Instance();
    if (_endingResponse && game)
        GivePoints(_endingResponse->MyRoundWin(game->Session().MyPosition), _endingResponse->PointsWon);
}

// ---------------------------------------------------------------- step 4

void EndingAnimation::RestoreAfterAnimation()
{
    // A reveal cut short before the seat took its points still gives them.
    AddPointsToWinnerAvatar();
    PlayEndingSound(SoundKey::CleanTable);
    RemoveDeadwoodTextAndOutlines();
    _playersDeadwoodCardStack.clear();
    _opponentsDeadwoodCardStack.clear();
    _allCards.clear();
    ClearEndingGroups();
    if (endingAnimationControls)
        endingAnimationControls->Hide();
    RestoreAvatars();
    HideAllComponents();
    // Cleared before the events go out, so a handler that starts a new reveal keeps the flag that
    // reveal sets.
    _inAnimation = false;
    OnAnimationEnded.Raise();
    // The hand is reset between the two events: listeners of the first still find it as the reveal
    // left it, those of HandEnding after the reset.
    if (handCards)
        handCards->ResetCards();
    HandEnding::OnAnimationEnded.Raise();
    // The rows go at the end of this frame; nothing keeps them past it.
    _playerEndingGroups.clear();
    // These lists hold bare pointers, so they must not outlive the rows destroyed above.
    _opponentEndingGroups.clear();
}

void EndingAnimation::ClearEndingGroups()
{
    if (Token().IsCancellationRequested())
        engine::Debug::Log("AnimationCancellationTokenSource was cancelled before ClearEndingGroups");
    // Dropped before the rows go, so a dying row can't call back into this component.
    _rowSubscriptions.Reset();
    for (auto& row : _rows)
        if (row)
            engine::Destroy(row->Owner());
    _rows.clear();
}

// Works from the areas' children and not from _rows, and so also finds rows that the list doesn't
// know. The tag protects other children of an area, such as fixed scenery.
void EndingAnimation::ClearExistingGroups()
{
    engine::Debug::Log("Clearing existing groups.");
    _rowSubscriptions.Reset();
    for (auto* area : { endingAreaBottom.Get(), endingAreaTop.Get() }) {
        if (!area)
            continue;
        try {
            // Counting upwards works because a destroyed object stays among the children until the
            // end of the frame, so the indices don't move during the loop.
            for (size_t i = 0; i < area->Owner()->ChildCount(); ++i)
                if (auto* child = area->Owner()->Child(i); child->Tag() == EndingGroup::ContainerTag)
                    engine::Destroy(child);
        } catch (const std::exception& error) {
            engine::Debug::LogException(error);
        }
    }
}

}
