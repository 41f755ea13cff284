/*
 * Keeps the enabled cameras in one list, converts between world units and screen pixels, and moves
 * a camera after the live virtual one. Both conversions use PixelsPerUnit and the Transform's
 * position, not its rotation or scale. LateUpdate drives Follow, which overwrites position and
 * size in each frame that has a live virtual camera.
 */
#include "engine/Camera.h"

#include "engine/Ease.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<Camera*>& EnabledCameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

}

Camera* Camera::Main()
{
    for (Camera* camera : EnabledCameras())
        if (camera->Owner()->CompareTag("MainCamera"))
            return camera;
    return EnabledCameras().empty() ? nullptr : EnabledCameras().front();
}

void Camera::Awake() { Transform::Of(Owner()); }
void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

// The view is twice the size high: 1080 pixels at size 5 give 108 pixels a unit.
float Camera::PixelsPerUnit() const { return float(Screen::Height()) / (2 * _orthographicSize); }

Rect Camera::ViewBounds() const
{
    Vector3 centre = Transform::Of(Owner())->Position();
    float halfHeight = _orthographicSize, halfWidth = _orthographicSize * Aspect();
    return { centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight };
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    Vector3 eye = Transform::Of(Owner())->Position();
    float ppu = PixelsPerUnit();
    return { (world.x - eye.x) * ppu + float(Screen::Width()) / 2, (world.y - eye.y) * ppu + float(Screen::Height()) / 2,
        world.z - eye.z };
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    Vector3 eye = Transform::Of(Owner())->Position();
    float ppu = PixelsPerUnit();
    return { (screen.x - float(Screen::Width()) / 2) / ppu + eye.x, (screen.y - float(Screen::Height()) / 2) / ppu + eye.y,
        eye.z + screen.z };
}

void Camera::LateUpdate()
{
    if (VirtualCamera* live = VirtualCamera::Live())
        Follow(live);
}

void Camera::Follow(VirtualCamera* live)
{
    Transform* self = Transform::Of(Owner());
    if (_live.Get() != live) {
        // Read before _live is replaced: an empty handle leaves nothing to blend from, so the view
        // cuts.
        bool blend = _live && _blendSeconds > 0;
        _live = live;
        _blendFromPosition = self->Position();
        _blendFromSize = _orthographicSize;
        // Starting at the full duration makes progress 1 at once, which is the cut.
        _blendElapsed = blend ? 0 : _blendSeconds;
    } else {
        _blendElapsed += float(Time::DeltaTime());
    }
    float progress = _blendSeconds > 0 ? Evaluate(Ease::InOutSine, _blendElapsed / _blendSeconds) : 1.0f;
    // The target is read afresh each frame while the start stays fixed, so a blend still lands on
    // a moving target.
    Vector3 target = Transform::Of(live->Owner())->Position();
    self->SetPosition(_blendFromPosition + (target - _blendFromPosition) * progress);
    SetOrthographicSize(_blendFromSize + (live->OrthographicSize() - _blendFromSize) * progress);
}

}
