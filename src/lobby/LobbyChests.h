#pragma once

#include "engine/Handle.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}

namespace qb {

enum class ChestState { Empty = 0, Locked = 1, UnlockInProgress = 2, ReadyToOpen = 3 };

// One of the four chest slots of the lobby.
class LobbyChestItem final : public engine::Component {
public:
    ChestState CurrentState() const { return _currentState; }
    // Until the chest catalogue is in the client every slot is empty.
    void ShowEmpty();

    engine::Handle<engine::GameObject> chest;
    engine::Handle<engine::Text> textEmpty;

private:
    ChestState _currentState { ChestState::Empty };
};

// The row of chest slots; it refreshes them whenever the lobby is shown again.
class LobbyChestHolder final : public IStartable {
public:
    static constexpr size_t SlotCount = 4;

    void UpdateChests();
    std::vector<engine::Handle<LobbyChestItem>> chestItems;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { UpdateChests(); }
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

}
