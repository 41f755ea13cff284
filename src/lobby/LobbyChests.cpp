#include "lobby/LobbyChests.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"

namespace qb {

void LobbyChestItem::ShowEmpty()
{
    _currentState = ChestState::Empty;
    Helpers::SetActive(chest.Get(), false);
    Helpers::SetActive(textEmpty.Get(), true);
}

void LobbyChestHolder::UpdateChests()
{
    for (auto& slot : chestItems)
        if (slot)
            slot->ShowEmpty();
}

}
