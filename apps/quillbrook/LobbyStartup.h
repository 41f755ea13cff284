#pragma once

#include "ui/ViewKey.h"

#include <string>
#include <vector>

namespace engine { class GameObject; }

namespace qb {

class ViewManager;

// Puts the lobby dispatcher on the "Systems" object and brings the lobby model up so
// that it hears the authorize reply's saloons.
void AddLobbyToSystems();

// What the features above the lobby answer it.
void InstallLobbyNeighbours();

// The lobby page under the page canvas.
void AddLobbyScreen(ViewManager& navigator, engine::GameObject& pageCanvas);

// The client's --show of the lobby: a sample player and saloon catalogue, then the page,
// plain or in one of its states: the room's open tables, the template selector, waiting
// in matchmaking, or the ready countdown with the opponent found. False for a key that
// is not the lobby's.
bool ShowLobbySample(ViewManager& navigator, ViewKey key, const std::string& state);
const std::vector<std::string>& LobbySampleStates();

}
