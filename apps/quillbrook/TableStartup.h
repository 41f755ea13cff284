#pragma once

namespace qb {

// Puts the game dispatcher and the turn timer on the "Systems" object and brings the
// table model up with them, so it hears the authorize reply's point gaps.
void AddTableToSystems();

}
