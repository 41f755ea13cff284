#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "table/model/GameState.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class CanvasGroup;
class SpriteRenderer;
}

namespace qb {

// Hides a canvas element (fades its canvas group) while the table is in one of the
// listed states and shows it in every other; it re-synchronises on every add to the scene.
class GameStateVisibilityManagerUI final : public IStartable {
public:
    static constexpr float FadeDuration = 0.4f;

    std::vector<GameState> hiddenInStates;

    bool IsVisible() const { return _isVisible; }

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void UpdateVisibility(GameState state);
    void UpdateCanvasGroup();

    engine::Handle<engine::CanvasGroup> _canvasGroup;
    bool _isVisible { false };
    engine::SubscriptionSet _subscriptions;
};

// Hides a world sprite (fades its alpha) while the table is in one of the listed states.
// Until the first state change the sprite keeps the alpha it has in the scene.
class GameStateVisibilityManagerSpriteRenderer final : public IStartable {
public:
    static constexpr float FadeDuration = 0.5f;

    std::vector<GameState> hiddenInStates;

    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool visible);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
    bool _isVisible { false };
    engine::SubscriptionSet _subscriptions;
};

bool IsListed(const std::vector<GameState>& states, GameState state);

}
