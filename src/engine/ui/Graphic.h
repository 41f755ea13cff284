#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

struct UiDrawCommand;

// Something drawn on a canvas: its RectTransform's rectangle filled by a subclass.
// A graphic with RaycastTarget is what pointer hit tests find.
class Graphic : public Component {
public:
    const engine::Color& GetColor() const { return _color; }
    void SetColor(const engine::Color& color) { SceneChanges::AssignCanvas(_color, color); }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SceneChanges::AssignCanvas(_color.a, alpha); }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // A tint the selectables apply for their pressed and disabled looks; multiplied with
    // the colour when drawn, so it never changes GetColor.
    const engine::Color& Tint() const { return _tint; }
    void SetTint(const engine::Color& tint) { SceneChanges::AssignCanvas(_tint, tint); }

    RectTransform* GetRectTransform() const { return RectTransform::Of(Owner()); }

    // Fills in the kind-specific fields of a draw command whose rectangle, clip and
    // colour the canvas has already set.
    virtual void Describe(UiDrawCommand& command) const = 0;
    // A graphic that draws many pictures (particles) appends them here, copies of `base`,
    // and answers true; Describe is then not asked.
    virtual bool AppendCommands(const UiDrawCommand& /*base*/, std::vector<UiDrawCommand>& /*out*/) const { return false; }
    // What this graphic asks of a layout group that controls its size.
    virtual LayoutSizes LayoutSizesFor(Axis axis) const;

protected:
    void Awake() override;

private:
    engine::Color _color { 1, 1, 1, 1 };
    engine::Color _tint { 1, 1, 1, 1 };
    bool _raycastTarget { true };
};

}
