#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "foundation/SoundKey.h"
#include "table/ending/OwnedSequences.h"
#include "table/model/CardGroup.h"
#include "table/model/EndingResponse.h"
#include "ui/IStartable.h"

#include <functional>
#include <memory>
#include <stack>
#include <utility>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class SpriteRenderer;
class Transform;
}

namespace qb {

class Card;
class DeadwoodSumLabel;
class Hand;
class TableSeat;
class EndingGroup;

// The shade over the table and the row of quick chat buttons popping in during the reveal.
class EndingAnimationControls final : public IStartable {
public:
    static constexpr float DelayBetweenButtons = 0.25f;
    static constexpr float DurationScale = 1;

    engine::Handle<engine::CanvasGroup> shades;
    engine::Handle<engine::GameObject> buttonContainer;

    void Show();
    void ShowChatButtons() { ToggleChatButtons(true); }
    void Hide();
    void ToggleChatButtons(bool visible);

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    std::vector<engine::Handle<engine::RectTransform>> _chatButtons;
};

// The reveal of a hand ended by a knock or a gin: both seats glide to their winner places,
// the finisher's melds and deadwood and then the other side's are laid out, the lay-offs
// join the finisher's melds, both deadwoods are counted, and the difference (plus 25 for a
// gin or an undercut) flies to the round winner's seat. Every wait is bound to the hand
// result's cancellation token; the table model cuts the reveal short through it.
class EndingAnimation final : public IStartable {
public:
    using EndingRef = std::shared_ptr<EndingResponse>;
    using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;

    static inline engine::Event<> OnAnimationEnded;

    static constexpr double DelayBeforeGinUndercut = 0.1;
    static constexpr double DelayBeforeGinUndercutModification = 0.5;
    static constexpr float UndercutGinModifierDuration = 0.5f;
    static constexpr double DelayAfterGinUndercutModified = 1;
    static constexpr double DelayBeforeMovingToAvatar = 0.5;
    static constexpr float DurationSumToAvatar = 1;
    static constexpr float HighlightNextCardDelay = 0.05f;
    static constexpr double DelayAfterCountingDeadwood = 1.5;
    static constexpr float DurationMergeSumLabels = 0.5f;
    static constexpr float GroupGap = 1.2f;
    static constexpr int GinUndercutBonus = 25;

    // The hand's object: the player's card objects are its children; cards made for the
    // reveal are made under it.
    engine::Handle<engine::Transform> hand;
    engine::Handle<engine::Transform> endingAreaBottom;
    engine::Handle<engine::Transform> endingAreaTop;
    engine::Handle<engine::Transform> endingAreaDeadwoodRightEdge;
    Builder endingGroupPrefab;
    engine::Handle<engine::SpriteRenderer> playerDeadwoodOutline;
    engine::Handle<engine::SpriteRenderer> opponentDeadwoodOutline;
    engine::Handle<engine::GameObject> deadwoodText;
    engine::Handle<DeadwoodSumLabel> playerDeadwoodSumLabel;
    engine::Handle<DeadwoodSumLabel> opponentDeadwoodSumLabel;
    engine::Handle<engine::RectTransform> avatarPlayer;
    engine::Handle<engine::RectTransform> avatarOpponent;
    engine::Handle<TableSeat> seatPlayer;
    engine::Handle<TableSeat> seatOpponent;
    engine::Handle<engine::Transform> playerAvatarWinnerWorldPosition;
    engine::Handle<engine::Transform> opponentAvatarWinnerWorldPosition;
    engine::Handle<engine::GameObject> gin25Text;
    engine::Handle<engine::GameObject> undercut25Text;
    engine::Handle<engine::GameObject> ginAnimation;
    engine::Handle<engine::GameObject> knockAnimation;
    engine::Handle<EndingAnimationControls> endingAnimationControls;
    // The hand's leftover card objects go when the reveal ends.
    engine::Handle<Hand> handCards;

    bool InAnimation() const { return _inAnimation; }
    engine::Task<> StartAnimation();
    void HideAllComponents();
    void RestoreAvatars();
    void RemoveDeadwoodTextAndOutlines();
    void ClearExistingGroups();

    // The lay-offs in the order they are shown: by meld, the cards next to a meld first.
    static void SortDeadwoodResults(std::vector<DeadwoodAddResult>& results);
    // Local positions of the melds of one side, left to right.
    static std::vector<engine::Vector3> PrecomputePositions(const std::vector<CardGroup>& groups);

    const std::vector<EndingGroup*>& PlayerGroups() const { return _playerEndingGroups; }
    const std::vector<EndingGroup*>& OpponentGroups() const { return _opponentEndingGroups; }
    int PlayersDeadwoodSum() const { return _playersDeadwoodSum; }
    int OpponentsDeadwoodSum() const { return _opponentsDeadwoodSum; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override { OnGameReset(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }
    void Update() override;
    void OnDestroy() override
    {
        _sequences.StopAll();
        _rowSubscriptions.Reset();
    }

private:
    engine::Task<> RunAnimation();
    engine::CancellationToken Token() const;
    bool Mine() const;
    void OnGameFinished(const EndingRef& result);
    void OnGameReset();

    // Step 1
    void FindWinnerPlaces();
    engine::Task<> MoveAvatarsToEndingPositions();
    // Step 2 and the layout
    engine::Task<> ShowOpenedGroups();
    engine::Task<> PlaceEndingCards(const std::vector<CardGroup>& groups, const std::vector<int>& deadwood, bool isPlayer);
    engine::Task<> PlaceMelds(const std::vector<CardGroup>& groups, bool isPlayer, int& opened);
    engine::Task<> PlaceDeadwood(const std::vector<int>& deadwood, bool isPlayer, int& opened);
    EndingGroup* CreateEndingGroup(engine::Vector3 position, const CardGroup& meld, engine::Transform* parent, bool isPlayer);
    EndingGroup* CreateDeadwoodGroup(engine::Vector3 position, engine::Transform* parent, bool isPlayer);
    EndingGroup* CreateRow(const std::string& name, engine::Vector3 position, engine::Transform* parent, bool isPlayer);
    Card* HandCard(int id, engine::Vector3 createdAt);
    void DrawDeadwoodContainer(bool isPlayer);
    void OnBeforeCardAdded(EndingGroup* group);
    engine::Task<> ShowAddables(std::vector<DeadwoodAddResult> results);
    void MarkAddable(const DeadwoodAddResult& result);
    engine::Task<> AddAddable(const DeadwoodAddResult& result);
    // Step 3
    engine::Task<> CountDeadwoodAndMoveLabels();
    engine::Task<> CountDeadwood(bool isPlayer);
    engine::Task<> MoveSumLabelsToCenter();
    engine::Task<> FindWinnerAndMoveToWinner();
    engine::Task<> ShowBonus(engine::GameObject* caption, SoundKey sound, int diff);
    engine::Task<> MoveSumLabelToAvatar(bool toPlayer, int diff);
    void AddPointsToWinnerAvatar();
    void GivePoints(bool toPlayer, int shown);
    // Step 4
    void RestoreAfterAnimation();
    void ClearEndingGroups();

    EndingRef _endingResponse;
    std::vector<EndingGroup*> _playerEndingGroups;
    std::vector<EndingGroup*> _opponentEndingGroups;
    std::vector<engine::Handle<EndingGroup>> _rows;
    std::vector<Card*> _allCards;
    std::vector<engine::Handle<Card>> _playersDeadwoodCardStack;
    std::vector<engine::Handle<Card>> _opponentsDeadwoodCardStack;
    int _playersDeadwoodSum { 0 };
    int _opponentsDeadwoodSum { 0 };
    bool _pointsGiven { false };
    engine::Vector2 _playerAvatarWinnerPos2D;
    engine::Vector2 _opponentAvatarWinnerPos2D;
    std::pair<int, int> _winnerPlacesScreen;
    bool _windowResized { false };
    engine::Vector3 _opponentEndingAnimationStartPosition;
    engine::Vector3 _playerAvatarsOriginalPosition;
    engine::Vector2 _opponentAvatarsOriginalPosition;
    bool _isPlayerAvatarOnCenter { false };
    bool _isOpponentAvatarOnLeft { false };
    bool _inAnimation { false };
    float _deadwoodRightEdge { 0 };
    engine::Vector3 _playerLabelPosition;
    engine::Vector3 _playerLabelScale { 1, 1, 1 };
    engine::Vector3 _opponentLabelPosition;
    engine::Vector3 _opponentLabelScale { 1, 1, 1 };
    engine::SubscriptionSet _subscriptions;
    // Each meld row's "card will be added" notice, dropped before the rows go.
    engine::SubscriptionSet _rowSubscriptions;
    OwnedSequences _sequences;
};

}
