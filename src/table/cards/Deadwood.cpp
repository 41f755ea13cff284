/*
 * Keeps the deadwood label in step with the hand. Each update from SortingHelper recolours the
 * label and rewrites its text when the number changes, while dealing, sync, tutorial and
 * end-of-game events slide the panel in or hide it. The subscriptions made in Awake drive all of
 * this, and Hide does not drop them, so a hidden panel can still be brought back by an event.
 */
#include "table/cards/Deadwood.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/WorldText.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"

#include <string>

namespace qb {

// While the player has to throw, the highest card is left out as if already discarded: sum 17 with
// highest 10 shows 7.
int ShownDeadwood(int sum, int highest)
{
    auto* game = GameManager::Instance();
    return game && game->State() == GameState::MyThrow ? sum - highest : sum;
}

void Deadwood::SetPositions(engine::Vector3 hidden, engine::Vector3 shown)
{
    _hiddenPosition = hidden;
    _shownPosition = shown;
}

void Deadwood::SetGlows(engine::GameObject* knock, engine::GameObject* gin)
{
    knockGlow = knock;
    ginGlow = gin;
}

void Deadwood::Awake()
{
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef&) { Hide(); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) {
        auto* game = GameManager::Instance();
        if (game && game->Session().IsGameRunning)
            Show();
    });
    _subscriptions += TutorialManager::OnTutorialFinished.Subscribe([this] { Hide(); });
    _subscriptions += SortingHelper::DeadwoodUpdated.Subscribe([this](int sum, int highest) { UpdateDeadwood(sum, highest); });
    _subscriptions += Hand::OnDealingCompleted.Subscribe([this] { Show(); });
    _subscriptions += Hand::OnDealingStarted.Subscribe([this] { Hide(); });
}

void Deadwood::UpdateDeadwood(int sum, int highest)
{
    const int shown = ShownDeadwood(sum, highest);
    SwitchGlowsOff();
    auto* label = _labelDeadwood.Get();
    if (!label)
        return;
    // Zero takes the gin colours, 1 up to the limit the knock colours, anything else the default.
    // This precedes the unchanged check, so the colour is renewed even when the text stays.
    if (shown == 0)
        label->SetColor(_colours.ginGradient);
    else if (shown >= 1 && shown <= GameManager::DeadwoodLimit)
        label->SetColor(_colours.knockGradient);
    else
        label->SetColor(_colours.defaultGradient);
    if (shown == _deadwood)
        return;
    _deadwood = shown;
    label->SetText(std::to_string(shown) + "/" + std::to_string(GameManager::DeadwoodLimit));
}

void Deadwood::SwitchGlowsOff()
{
    for (auto* glow : { knockGlow.Get(), ginGlow.Get() })
        if (glow)
            glow->SetActive(false);
}

void Deadwood::Show()
{
    Owner()->SetActive(true);
    auto* transform = engine::Transform::Of(Owner());
    transform->SetPosition(_hiddenPosition);
    // An earlier slide must end here, or two tweens would drive the position at once.
    _slide.Kill();
    auto position = engine::TransformProperties::Position(transform);
    _slide = engine::Tweens::To(position.get, position.set, _shownPosition, 0.5f).SetEase(engine::Ease::OutExpo).SetLink(Owner());
}

void Deadwood::Hide()
{
    // Killed first, so that the slide cannot move the panel after its position is reset.
    _slide.Kill();
    engine::Transform::Of(Owner())->SetLocalPosition(_hiddenPosition);
    Owner()->SetActive(false);
}

}
