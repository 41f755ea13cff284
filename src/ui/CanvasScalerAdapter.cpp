#include "ui/CanvasScalerAdapter.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace qb {

void CanvasScalerAdapter::Awake() { _canvasScaler = GetComponent<engine::CanvasScaler>(); }

void CanvasScalerAdapter::Start()
{
    if (!_canvasScaler)
        return;
    float ratio = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    if (ratio <= MaxLandscapeRatio) {
        _canvasScaler->SetMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    } else {
        _canvasScaler->SetMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        _canvasScaler->SetMatchWidthOrHeight(1);
    }
}

}
