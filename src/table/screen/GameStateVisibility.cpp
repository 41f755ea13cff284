/*
 * Two components that turn table states into fades, one for canvas groups and one for world
 * sprites. Each listens to the state event while enabled and starts a fade when the wanted
 * visibility differs from _isVisible. The canvas one also reads the current state when it is added
 * to the scene.
 */
#include "table/screen/GameStateVisibility.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "table/model/GameManager.h"
#include "ui/UiTweens.h"

#include <algorithm>

namespace qb {

bool IsListed(const std::vector<GameState>& states, GameState state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// ---------------------------------------------------------------- canvas elements

void GameStateVisibilityManagerUI::WhenAwake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void GameStateVisibilityManagerUI::WhenEnabled()
{
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { UpdateVisibility(state); });
}

void GameStateVisibilityManagerUI::WhenAddedToScene()
{
    if (auto* game = GameManager::Instance())
        UpdateVisibility(game->State());
    // UpdateVisibility returns early when nothing changed, so this call is what brings the group's
    // alpha in line with _isVisible in that case.
    UpdateCanvasGroup();
}

void GameStateVisibilityManagerUI::UpdateVisibility(GameState state)
{
    const bool hidden = IsListed(hiddenInStates, state);
    // Equal means already right: with hidden true and _isVisible false there is nothing to fade.
    if (hidden == !_isVisible)
        return;
    _isVisible = !hidden;
    UpdateCanvasGroup();
}

void GameStateVisibilityManagerUI::UpdateCanvasGroup()
{
    if (!_canvasGroup)
        return;
    UiTweens::Stop(_canvasGroup.Get());
    if (_isVisible) {
        // Showing starts from alpha 0 even when an earlier fade-out was cut off halfway.
        _canvasGroup->SetAlpha(0);
        Owner()->SetActive(true);
        UiTweens::Fade(_canvasGroup.Get(), 1, FadeDuration).SetEase(engine::Ease::OutSine);
    } else {
        UiTweens::Fade(_canvasGroup.Get(), 0, FadeDuration).SetEase(engine::Ease::OutSine);
    }
}

// ---------------------------------------------------------------- world sprites

void GameStateVisibilityManagerSpriteRenderer::WhenAwake() { _spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void GameStateVisibilityManagerSpriteRenderer::WhenEnabled()
{
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { SetIsVisible(!IsListed(hiddenInStates, state)); });
}

void GameStateVisibilityManagerSpriteRenderer::SetIsVisible(bool visible)
{
    if (visible == _isVisible)
        return;
    _isVisible = visible;
    auto* sprite = _spriteRenderer.Get();
    if (!sprite)
        return;
    // Finds a fade still running through the SetTarget below; left alone, the two would both write
    // the alpha.
    engine::Tweens::KillTarget(sprite);
    engine::Tweens::To([sprite] { return sprite->GetColor().a; },
        [sprite](float alpha) {
            // The colour is read afresh at each step, so a tint set during the fade is kept and
            // just the alpha changes.
            auto colour = sprite->GetColor();
            colour.a = alpha;
            sprite->SetColor(colour);
        },
        visible ? 1.0f : 0.0f, FadeDuration)
        .SetEase(engine::Ease::OutSine)
        .SetTarget(sprite)
        .SetLink(sprite);
}

}
