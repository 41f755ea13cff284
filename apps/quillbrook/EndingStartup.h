#pragma once

namespace engine {
class GameObject;
}

namespace qb {

class TableView;
class ViewManager;
struct TableHand;
struct TableWorld;

// The relay through which the table model hears the end of the reveal and of the
// post-game panel, on the "Systems" object.
void AddEndingToSystems();
// The end of each hand and of a match on the table page: the reveal on the table's world
// and the post-game panel on the page.
void AddEndingToTable(TableView& view, const TableWorld& world, const TableHand& table);
// The post-game panel with a sample match, under the key EndGame, for --show.
void AddEndGamePreview(ViewManager& navigator, engine::GameObject& pageCanvas);

}
