#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace qb {

class TableSeat;
class TableView;

// Builders of the parts of the table page that other widgets stand in: each gets the
// object to build under and returns the widget the page holds.
struct TablePageParts {
    // A seat widget on the player's side (own) or the opponent's, under the given object.
    std::function<TableSeat*(engine::GameObject* parent, bool own)> buildSeat;
    // The table's world (camera, felt, piles), shown while the page is; none for a page alone.
    engine::GameObject* world { nullptr };
};

// The table page under the page canvas: seats, action buttons, round banner, header with
// its menu, leave prompt, waiting overlay and the extra-time warning, wired to its TableView.
TableView* BuildTableView(engine::GameObject* pageCanvas, const TablePageParts& parts = {});

// The plain seat the page uses when no other seat builder is given.
TableSeat* BuildSeatPlate(engine::GameObject* parent, bool own);

}
