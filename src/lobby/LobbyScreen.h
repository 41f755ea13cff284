#pragma once

namespace engine {
class GameObject;
}

namespace qb {

class LobbyView;

// Builds the lobby page with its header, tabs, cards, chest slots, feature buttons and
// overlays under the page canvas.
LobbyView* BuildLobbyView(engine::GameObject* pageCanvas);

}
