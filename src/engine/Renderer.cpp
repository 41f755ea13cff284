/*
 * Fetches the owner's Transform as a renderer wakes, and passes draw commands to its material.
 */
#include "engine/Renderer.h"

#include "engine/Transform.h"

namespace engine {

void Renderer::Awake() { Transform::Of(Owner()); }

void Renderer::ApplyMaterial(UiDrawCommand& command) const { _material.ApplyTo(command); }

}
