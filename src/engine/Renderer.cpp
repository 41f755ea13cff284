#include "engine/Renderer.h"

#include "engine/Transform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

void Renderer::Awake() { Transform::Of(Owner()); }

void Renderer::ApplyMaterial(UiDrawCommand& command) const
{
    static const int Glow = Material::PropertyToID("_Glow");
    static const int ShineGlow = Material::PropertyToID("_ShineGlow");
    static const int ShineLocation = Material::PropertyToID("_ShineLocation");
    static const int ShineRotate = Material::PropertyToID("_ShineRotate");
    command.glow = std::clamp(std::max(_material.GetFloat(Glow), _material.GetFloat(ShineGlow)), 0.0f, 1.0f);
    if (command.glow > 0)
        command.glowColor = _material.GetColor("_GlowColor");
    if (_material.HasFloat("_ShineLocation")) {
        command.shineLocation = _material.GetFloat(ShineLocation);
        command.shineRotate = _material.GetFloat(ShineRotate);
    }
}

}
