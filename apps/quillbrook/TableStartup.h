#pragma once

#include "ui/ViewKey.h"

namespace engine { class GameObject; }

namespace qb {

class TableView;
class ViewManager;

// Puts the game dispatcher, the turn timer and the tutorial's script on the "Systems"
// object and brings the table model up with them, so it hears the authorize reply's point gaps.
void AddTableToSystems();

// The table page under the page canvas, and the tutorial screen over it under the popups'.
TableView* AddTableScreen(ViewManager& navigator, engine::GameObject& pageCanvas, engine::GameObject& popupCanvas);

// What the lobby answers the table page.
void InstallTableNeighbours();

// --show Table: a sample table, two players seated and a hand dealt; --show Gifts opens
// the gift panel for the opponent there, --show InvitePlayers the invitation panel of a
// player sitting alone. False for other keys.
bool ShowTableSample(ViewManager& navigator, ViewKey key);

// The gift and invitation panels the seats open, on the popup canvas.
void AddTableSocialScreens(ViewManager& navigator, engine::GameObject& popupCanvas);

}
