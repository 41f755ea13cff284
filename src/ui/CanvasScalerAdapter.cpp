/*
 * Compares the screen's ratio with the last one applied on each update and sets the scaler's match
 * mode again just when they differ.
 */
#include "ui/CanvasScalerAdapter.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace qb {

void CanvasScalerAdapter::Awake() { _canvasScaler = GetComponent<engine::CanvasScaler>(); }

namespace {

float ScreenRatio() { return static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height()); }

}

// A window can change shape after the start: the scaling follows it.
void CanvasScalerAdapter::Update()
{
    if (ScreenRatio() != _followedRatio)
        FollowAspect();
}

void CanvasScalerAdapter::FollowAspect()
{
    if (!_canvasScaler)
        return;
    const float ratio = _followedRatio = ScreenRatio();
    // A 16:9 screen has a ratio of about 1.778, just above the limit of 1.77, so it already
    // matches the height.
    if (ratio <= MaxLandscapeRatio) {
        _canvasScaler->SetMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    } else {
        _canvasScaler->SetMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        _canvasScaler->SetMatchWidthOrHeight(1);
    }
}

}
