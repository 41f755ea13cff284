#pragma once

namespace qb {

// Registers the "Systems" object template: the object made before the first scene,
// carrying the components that must exist from the start.
void RegisterSystemsTemplate();

}
