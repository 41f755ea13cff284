#pragma once

#include "engine/SceneChanges.h"
#include "engine/ui/Graphic.h"
#include "engine/Handle.h"
#include "engine/Material.h"
#include "engine/Sprite.h"

#include <memory>
#include "engine/ui/UiDrawList.h"

namespace engine {

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite (or, without one, a flat rectangle) tinted by the colour. A filled image
// draws only FillAmount of itself, from its fill origin; a sliced one keeps its sprite's
// borders at their size and stretches the middle. Its material's glow and shine are drawn.
// A fill is drawn to whole pixels along its direction, so a fill that moves by less than a
// pixel (a turn bar draining over half a minute) changes nothing drawn.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { SceneChanges::AssignCanvas(_sprite, std::move(sprite)); }

    Type ImageType() const { return _type; }
    void SetImageType(Type type) { SceneChanges::AssignCanvas(_type, type); }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // The fill amount as drawn: to the nearest whole pixel of the image's length on screen
    // (of its circumference for a radial fill).
    float DrawnFillAmount() const { return DrawnFill(_fillAmount); }
    engine::FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(engine::FillMethod method) { SceneChanges::AssignCanvas(_fillMethod, method); }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: from the top.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { SceneChanges::AssignCanvas(_fillOrigin, origin); }

    // Leaves out the ellipse inscribed in `shape`'s rectangle while `shape` is active:
    // the image acts as an overlay with a hole. Pointer hits still use the whole image.
    RectTransform* CutoutShape() const { return _cutout.Get(); }
    void SetCutoutShape(RectTransform* shape)
    {
        _cutout = shape;
        SceneChanges::MarkCanvas();
    }

    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    void Describe(UiDrawCommand& command) const override;
    LayoutSizes LayoutSizesFor(Axis axis) const override;

private:
    float DrawnFill(float amount) const;

    SpritePtr _sprite;
    Type _type { Type::Simple };
    float _fillAmount { 1 };
    engine::FillMethod _fillMethod { engine::FillMethod::Horizontal };
    int _fillOrigin { 0 };
    Handle<RectTransform> _cutout;
    Material _material;
};

}
