/*
 * Keeps one camera state and makes the set-up belonging to it the active one. Events drive the
 * state: a finishing throw selects Throwing, the end of its text animation Zoomed, and a reset or
 * the end of the reveal Default. Separately, Update compares the screen's aspect with the last one
 * handled and resizes the lenses when it differs.
 */
#include "table/cards/CameraManager.h"

#include "engine/GameObject.h"
#include "engine/VirtualCamera.h"
#include "engine/ui/Screen.h"
#include "table/cards/Card.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/model/GameManager.h"

namespace qb {

namespace {

// The casts keep the fraction: 1280 by 720 gives about 1.78, where integer division would give 1.
float ScreenAspect() { return float(engine::Screen::Width()) / float(engine::Screen::Height()); }

}

void CameraManager::Awake()
{
    const std::array setUps { vCamDefault, vCamZoomed, vCamThrowing };
    // Read before FollowAspect first writes the lenses. Both methods list the set-ups in the same
    // order, so index i means the same camera in each.
    for (size_t i = 0; i < setUps.size(); ++i)
        _sceneLensSizes[i] = setUps[i] ? setUps[i]->OrthographicSize() : 0;
    FollowAspect();
}

void CameraManager::Update()
{
    if (ScreenAspect() != _followedAspect)
        FollowAspect();
}

// Each lens is the scene's size, widened while the screen is narrower than the target.
void CameraManager::FollowAspect()
{
    _followedAspect = ScreenAspect();
    // Added to the stored scene size, so repeated calls never pile up. With a scene size of 5 and
    // the default ratio, a 4:3 screen gives 7 and a return to 16:9 gives 5.
    const float widening = landscapeTargetRatio > _followedAspect ? NarrowScreenWidening : 0;
    const std::array setUps { vCamDefault, vCamZoomed, vCamThrowing };
    for (size_t i = 0; i < setUps.size(); ++i)
        if (setUps[i])
            setUps[i]->SetOrthographicSize(_sceneLensSizes[i] + widening);
}

void CameraManager::OnEnable()
{
    _subscriptions += Card::OnFinishingThrowStarted.Subscribe(
        [this](Card*, const Card::EndingRef&) { SetCurrentState(CameraState::Throwing); });
    _subscriptions += FinishingThrowAnimation::OnTextAnimationCompleted.Subscribe([this] { SetCurrentState(CameraState::Zoomed); });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { SetCurrentState(CameraState::Default); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

// The reveal has ended when the table model leaves it for the break between hands or
// the end of the game.
void CameraManager::OnStateChanged(GameState state)
{
    switch (state) {
    case GameState::BetweenRounds:
    case GameState::PostGame:
    case GameState::PostGameOnLeave:
    case GameState::PostGameAfterSync:
        SetCurrentState(CameraState::Default);
        break;
    default:
        break;
    }
}

void CameraManager::SetCurrentState(CameraState state)
{
    // An unchanged state is still applied: Start passes Default, which the field already holds, to
    // switch the objects.
    _currentState = state;
    SetCameras();
}

void CameraManager::SetCameras()
{
    auto show = [](engine::VirtualCamera* setUp, bool active) {
        if (setUp)
            setUp->Owner()->SetActive(active);
    };
    show(vCamZoomed, _currentState == CameraState::Zoomed);
    show(vCamThrowing, _currentState == CameraState::Throwing);
    show(vCamDefault, _currentState == CameraState::Default);
}

}
