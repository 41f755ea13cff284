#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "protocol/DeckHash.h"
#include "table/model/GameAction.h"
#include "table/model/GameState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}

namespace qb {

class Card;

// The face-down stock in the middle of the table: built card by card at the start of a
// hand, dealing the opponent's ten cards to their seat, giving its top card to the
// player's deal, to the discard pile's opening card and to the player's stock take,
// showing the opponent's takes, rebuilt by a table sync and cleared when a hand ends.
// It registers itself as GameManager::Deck.
class Deck final : public engine::Component {
public:
    static constexpr int32_t HashXor = DeckHash::HashXor;
    // Card i lies i steps up and to the left of the container.
    static constexpr engine::Vector3 CardGap { -0.001f, 0.01f, 0 };
    // The cards the deal takes from the stock besides those left in it: ten to each hand
    // and the discard pile's opening card.
    static constexpr int32_t CardsOutOfStockAtDeal = 21;
    static constexpr int EnemyDealCount = 10;
    static constexpr float EnemyDealDelay = 0.15f;
    static constexpr float ReadyPause = 0.25f;

    static inline engine::Event<> OnDeckReady;

    // Scene wiring, set by the table's world before the stock wakes.
    struct Scene {
        engine::GameObject* emptyBg { nullptr };
        engine::Transform* cardContainer { nullptr };
        engine::Transform* enemyAvatarPosition { nullptr };
    };
    void SetScene(const Scene& scene) { _scene = scene; }
    engine::Vector3 _dealtRotation { 0, 90, 0 };
    float _dealtScale { 0.25f };
    engine::Vector3 _jumpOffset { 0.5f, 0.5f, 0 };
    float _stackingDelay { 0.05f };
    // The ease of the opponent's take: a quick start that settles (the scene's curve).
    std::function<float(float)> animationCurveTake { [](float t) { return 1 - (1 - t) * (1 - t) * (1 - t); } };

    engine::Task<> PrepareDeck();
    Card* AddCard(int i, bool dealing = false);
    void Sync(int32_t stackSize);
    Card* PopTopCard();
    Card* CreateNewCard();
    void RemoveFromTop();
    void RemoveAll();
    void UpdateTakeStatus();
    void ToggleTake(bool enabled);
    engine::Task<> DealCardsToEnemy();
    void EnemyTookFromDeck();
    engine::Vector3 GetTopCardPosition() const;
    void OnDeckTakeStatusUpdated(GameState state) { ToggleTake(state == GameState::MyTurn); }

    size_t Count() const { return _cardStack.size(); }
    Card* TopCard() const;
    engine::Transform* CardContainer() const { return _scene.cardContainer; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnTakenFromDeck(Card* card);
    void OnPlayerActed(GameAction action, bool isEnemy);
    void Clear();
    void ShowBase(bool shown);
    void DestroyContainerChildren();
    void DealCardToEnemy();
    engine::CancellationToken LifeToken() const { return _life.Token(); }

    Scene _scene;
    std::vector<engine::Handle<Card>> _cardStack;
    int _pendingEnemyCardCounter { 0 };
    engine::Tween _enemyDealTimer;
    // Cancelled when the stock goes, so its building and dealing stop with it.
    engine::CancellationTokenSource _life;
    std::optional<engine::CancellationTokenSource> _building;
    engine::SubscriptionSet _subscriptions;
};

}
