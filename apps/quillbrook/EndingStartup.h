#pragma once

namespace engine {
class GameObject;
}

namespace qb {

class ViewManager;

// The relay through which the table model hears the end of the reveal and of the
// post-game panel, on the "Systems" object.
void AddEndingToSystems();
// The lobby answers the post-game panel's New match choice.
void InstallEndingNeighbours();
// The post-game panel with a sample match, under the key EndGame, for --show.
void AddEndGamePreview(ViewManager& navigator, engine::GameObject& pageCanvas);

}
