#pragma once

namespace engine { class GameObject; }

namespace qb {

class ViewManager;

// Puts the game dispatcher and the turn timer on the "Systems" object and brings the
// table model up with them, so it hears the authorize reply's point gaps.
void AddTableToSystems();

// The table page under the page canvas.
void AddTableScreen(ViewManager& navigator, engine::GameObject& pageCanvas);

// What the lobby answers the table page.
void InstallTableNeighbours();

}
