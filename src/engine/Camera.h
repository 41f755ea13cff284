#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class VirtualCamera;

// The orthographic camera that shows the world under the canvases. It looks down the
// z axis from its Transform's position; OrthographicSize is half the view's height in
// world units, and the width follows the screen's aspect. Screen points are pixels
// with y upwards, as the canvas uses them.
//
// When a live VirtualCamera exists the camera follows it: it cuts to the first one and
// blends (ease in-out, BlendSeconds) to each later one.
class Camera final : public Component {
public:
    // The enabled camera tagged "MainCamera", else the first enabled camera, else none.
    static Camera* Main();

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { SceneChanges::Assign(_orthographicSize, size > 0.001f ? size : 0.001f); }
    const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { SceneChanges::Assign(_background, color); }
    float BlendSeconds() const { return _blendSeconds; }
    void SetBlendSeconds(float seconds) { SceneChanges::Assign(_blendSeconds, seconds); }

    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // The part of the world plane in view.
    Rect ViewBounds() const;

    // x and y in screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the screen point is the distance from the camera along its view.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Follow(VirtualCamera* live);

    float _orthographicSize { 5 };
    Color _background { 0, 0, 0, 1 };
    float _blendSeconds { 0.5f };
    Handle<VirtualCamera> _live;
    Vector3 _blendFromPosition;
    float _blendFromSize { 5 };
    float _blendElapsed { 0 };
};

}
