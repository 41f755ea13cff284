#pragma once

#include <functional>

namespace engine { class GameObject; }

namespace qb {

// Registers the "Systems" object template: the object made before the first scene,
// carrying the components that must exist from the start.
void RegisterSystemsTemplate();

// Layers built after the foundation (the connection, the dispatchers) add their
// components to the template through this, before the object is first made.
void AddSystemsPart(std::function<void(engine::GameObject&)> addComponents);

}
