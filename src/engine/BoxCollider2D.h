#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A rectangle on the object's plane (Size around Offset, in its local units) that
// catches the pointer for the world. Pointer events reach the object through the event
// system's handler interfaces, as on the canvas, and only the top-most collider under
// the pointer by sorting takes them. A canvas element under the pointer hides the world
// from it, unless ReceivesOverCanvas is set.
class BoxCollider2D final : public Component {
public:
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    bool ReceivesOverCanvas() const { return _overCanvas; }
    void SetReceivesOverCanvas(bool value) { _overCanvas = value; }

    // Whether the world point (its x and y) falls inside, edges included.
    bool OverlapPoint(Vector2 world) const;

protected:
    void Awake() override;

private:
    Vector2 _offset;
    Vector2 _size { 1, 1 };
    bool _overCanvas { false };
};

}
