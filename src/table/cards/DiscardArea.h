#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "table/model/CardData.h"
#include "table/model/EndingResponse.h"
#include "table/model/GameAction.h"
#include "table/model/GameState.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}

namespace qb {

class Card;

// The open discard pile: the face-up card objects on it, bottom to top. It opens the first
// card after the deal, takes over every card thrown onto it, shows the opponent's throws
// and takes, lets only its top card be dragged and only while the player may take it,
// rebuilds itself from a table sync and scatters its cards under a knock or gin card. The
// table model decides what the pile holds; the pile shows it.
class DiscardArea final : public engine::Component {
public:
    using EndingRef = std::shared_ptr<EndingResponse>;

    static constexpr double OpeningDelaySeconds = 0.25;
    static constexpr float EnemyTakeSeconds = 0.4f;

    // The scene's objects.
    struct Settings {
        engine::Transform* container { nullptr };
        engine::Transform* animationLayer { nullptr };
        engine::Transform* enemyAvatarPosition { nullptr };
        engine::Transform* playerAvatarPosition { nullptr };
        engine::GameObject* dropHelper { nullptr };
    };
    void Configure(const Settings& settings);

    // Where thrown cards land; a throw reads its rotation.
    engine::Transform* CardContainer() const { return _settings.container; }
    // The pile's card ids, bottom first.
    std::vector<int> StackIds() const;
    Card* TopCard() const;
    int StackSize() const { return static_cast<int>(_cardStack.size()); }

    void Reset();
    void RemoveAll();
    void StackUpdated();
    void ToggleTake(bool isTakable);
    // Pops the top card when it carries the id; none otherwise.
    Card* RemoveCardFromStack(int cardId);
    // A face-up card on top, without animation.
    void AddCard(const CardData& data);
    engine::Task<> ShowCardThrownAnimation(int cardId, bool isEnemy, bool isIdle);
    void ShowEnemyTookAnimation(Card* card);
    void DistributeCards(Card* endingCard);
    // Ends the pause after the deal at once: the open card lies on the pile (a move made as
    // the turn began may take it).
    void LayPendingOpenCard();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SubscribeToTheTable();
    void SubscribeToTheCards();
    void OnStateChanged(GameState state);
    void OnPlayerActed(GameAction action, bool isEnemy, std::optional<int32_t> cardId);
    engine::Task<> ShowEnemyThrow(int cardId);
    void OnThrowStarted(Card* card);
    void OnThrowCompleted(Card* card);
    void PlaceLanded(Card* card);
    bool IsInFlight(int cardId) const;
    bool TakenByTheHand(int cardId) const;
    void OnTakeDiscard(int cardId, bool isEnemy);
    void OnFinishingThrowCompleted(Card* card);
    engine::Task<> OpenFirstCard(engine::CancellationToken token);
    Card* AddOpenedCard(const CardData& data);
    engine::Task<> MoveOpenedCard(Card* card);
    void StopOpening();
    void Sync(const std::vector<int32_t>& discard);
    bool IsInvalid(const std::vector<int>& ids) const;
    bool Holds(const Card* card) const;
    void UpdateTakeStatus();
    Card* MakeCard(int cardId, engine::Vector3 position, engine::Vector3 rotation, engine::Transform* parent);
    std::vector<Card*> ActiveCardsUnderContainer() const;

    Settings _settings;
    std::vector<engine::Handle<Card>> _cardStack;
    // Cards on their way to the pile, and those of them the opponent took before they landed.
    std::vector<engine::Handle<Card>> _inFlight;
    std::vector<int> _takenInFlight;
    engine::RoutineHandle _openingRoutine;
    // The opening pause runs: the open card is not on the pile yet.
    bool _openCardPending { false };
    engine::SubscriptionSet _subscriptions;
};

}
