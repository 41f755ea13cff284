#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace qb {

class PointGapDisplayer;
class PointGapModalAnimation;
class PointGapPopup;
class PostGame;

// The end-of-match panel and the point-gap widgets laid out in code, at the canvas's
// 1920x1080 reference size. The panel is built inactive: the table screen shows it.
PostGame* BuildPostGame(engine::GameObject* parent);
// The bar, `width` layout units from 0 to 100 points, centred at position.
PointGapDisplayer* BuildPointGapDisplayer(engine::GameObject* parent, engine::Vector2 position, int width = 600);
PointGapModalAnimation* BuildPointGapModal(engine::GameObject* parent);
// The table header's help popup over the whole canvas; it hides itself when it starts.
PointGapPopup* BuildPointGapPopup(engine::GameObject* parent);

}
