#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

// One set-up of the main camera: where it looks (this object's Transform) and how much
// of the world it shows (the orthographic size, half the view's height in world units).
// The live set-up drives the camera: the one with the highest priority among the
// active ones, the most recently enabled on a tie.
class VirtualCamera final : public Component {
public:
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    static VirtualCamera* Live();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize { 5 };
    int _priority { 10 };
    uint64_t _enabledAt { 0 };
};

}
