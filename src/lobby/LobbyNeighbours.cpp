/*
 * Owns one process-wide object: Install replaces and destroys the earlier one, Current lends a
 * pointer, null while none is installed.
 */
#include "lobby/LobbyNeighbours.h"

namespace qb {

namespace {

std::unique_ptr<LobbyNeighbours>& Installed()
{
    static std::unique_ptr<LobbyNeighbours> neighbours;
    return neighbours;
}

}

LobbyNeighbours* LobbyNeighbours::Current() { return Installed().get(); }

void LobbyNeighbours::Install(std::unique_ptr<LobbyNeighbours> neighbours) { Installed() = std::move(neighbours); }

}
