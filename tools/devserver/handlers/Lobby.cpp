/*
 * Builds a fixed catalogue of saloons and game templates, fills each saloon with nine listed
 * tables, and serves both by lookup and as JSON. Nothing is random, so each new Lobby starts with
 * the same content. Lookups return null when nothing matches, and otherwise pointers into vectors
 * that do not grow after construction. The table lookups give mutable entries, which is how a
 * caller seats a player and marks the table as running.
 */
#include "devserver/handlers/Lobby.h"

#include "devserver/game/GinTable.h"

#include <algorithm>
#include <array>

namespace devserver {

using nlohmann::json;

namespace {

const std::array<const char*, 12> SeatedNames { "Mabel", "Otto", "Rosalind", "Jasper", "Imogen", "Felix", "Beatrix",
    "Cyril", "Dorothea", "Ambrose", "Winifred", "Horace" };

}

// Each template's cost lies within its saloon's stake range. The largest, 5000000000, does not fit
// 32 bits, which is why amounts are int64_t.
Lobby::Lobby()
{
    // Saloon, minimum entry, stake range; each template: id, cost, target points, tier, jokers.
    _saloons = {
        { 1, "Rookie Parlour", 0, 100, 1000,
            { { 101, 100, 30, 1, false }, { 102, 250, 50, 1, false }, { 103, 500, 100, 2, false }, { 104, 1000, 50, 2, true } } },
        { 2, "Riverside Lounge", 2500, 2500, 25000,
            { { 201, 2500, 30, 1, false }, { 202, 5000, 50, 2, false }, { 203, 10000, 100, 2, true }, { 204, 25000, 100, 3, false } } },
        { 3, "Velvet Room", 50000, 50000, 500000,
            { { 301, 50000, 50, 2, false }, { 302, 100000, 100, 3, false }, { 303, 250000, 100, 3, true }, { 304, 500000, 100, 4, false } } },
        { 4, "High Rollers Club", 1000000, 1000000, 5000000000,
            { { 401, 1000000, 50, 3, false }, { 402, 2500000, 100, 4, false }, { 403, 5000000000, 100, 4, true } } },
    };
    for (const auto& saloon : _saloons)
        SeedTables(saloon);
}

// A fixed mix per saloon: tables waiting with none, one or two players, and games running.
void Lobby::SeedTables(const LobbySaloon& saloon)
{
    constexpr int TablesPerSaloon = 9;
    for (int k = 0; k < TablesPerSaloon; ++k) {
        // Tables cycle through the templates, so with four of them table index 4 uses the first
        // again. A saloon must have at least one template, or this divides by zero.
        const auto& gameTemplate = saloon.templates[k % saloon.templates.size()];
        ListedTable table;
        // The id carries the saloon: index 4 in saloon 2 gives 2005. Ids stay distinct as long as
        // a saloon has fewer than 1000 tables.
        table.id = saloon.id * 1000 + k + 1;
        table.saloonId = saloon.id;
        table.cost = gameTemplate.cost;
        table.targetPoints = gameTemplate.targetPoints;
        table.hasJokers = gameTemplate.hasJokers;
        // In saloon 1, index 0 gives 1 % 3 = 1 player, index 1 gives 8 % 3 = 2, and index 2 gives
        // 15 % 3 = 0.
        const int seated = (k * 7 + saloon.id) % 3;
        for (int seat = 0; seat < seated; ++seat)
            table.players.push_back(SeatedNames[(k * 2 + seat + saloon.id) % SeatedNames.size()]);
        // A full table at an odd index is not running, so seat count and active flag must be
        // checked separately when looking for a free seat.
        table.active = seated == 2 && k % 2 == 0;
        _tables.push_back(std::move(table));
    }
}

const LobbySaloon* Lobby::FindSaloon(int id) const
{
    auto found = std::find_if(_saloons.begin(), _saloons.end(), [id](const LobbySaloon& saloon) { return saloon.id == id; });
    return found == _saloons.end() ? nullptr : &*found;
}

const LobbyTemplate* Lobby::FindTemplate(int id) const
{
    for (const auto& saloon : _saloons)
        for (const auto& gameTemplate : saloon.templates)
            if (gameTemplate.id == id)
                return &gameTemplate;
    return nullptr;
}

ListedTable* Lobby::FindTable(int id)
{
    auto found = std::find_if(_tables.begin(), _tables.end(), [id](const ListedTable& table) { return table.id == id; });
    return found == _tables.end() ? nullptr : &*found;
}

// Both bounds are inclusive. The match is the first in seeding order, saloon by saloon, not the
// cheapest or the fullest; a minimum above the maximum finds nothing.
ListedTable* Lobby::FindFreeTable(int64_t minimum, int64_t maximum)
{
    auto found = std::find_if(_tables.begin(), _tables.end(), [&](const ListedTable& table) {
        return !table.active && table.players.size() < 2 && table.cost >= minimum && table.cost <= maximum;
    });
    return found == _tables.end() ? nullptr : &*found;
}

json Lobby::TemplateJson(const LobbyTemplate& gameTemplate)
{
    return { { "id", gameTemplate.id }, { "cost", gameTemplate.cost }, { "target_points", gameTemplate.targetPoints },
        { "tier", gameTemplate.tier }, { "point_gap_modifier_id", GinTable::ModifierId }, { "has_jokers", gameTemplate.hasJokers } };
}

json Lobby::SaloonsJson() const
{
    json saloons = json::array();
    for (const auto& saloon : _saloons) {
        json templates = json::array();
        for (const auto& gameTemplate : saloon.templates)
            templates.push_back(TemplateJson(gameTemplate));
        saloons.push_back({ { "id", saloon.id }, { "name", saloon.name }, { "min_entry", saloon.minEntry },
            { "table_min", saloon.tableMin }, { "table_max", saloon.tableMax }, { "is_template_mode", true },
            { "templates", templates } });
    }
    return saloons;
}

json Lobby::TablesJson(int saloonId) const
{
    // An unknown saloon id yields an empty array rather than an error.
    json tables = json::array();
    for (const auto& table : _tables) {
        if (table.saloonId != saloonId)
            continue;
        json players = json::array();
        // Player ids are derived from table and seat: table 1002 gives 9004 and 9005. With two
        // seats at most, neighbouring tables do not collide. An account added to the list also
        // appears under such an id, not its own. Avatars run from 1 to 8.
        for (size_t seat = 0; seat < table.players.size(); ++seat)
            players.push_back({ { "id", 7000 + table.id * 2 + int(seat) }, { "pos", int(seat) }, { "name", table.players[seat] },
                { "status", 1 }, { "avatar_id", int((table.id + seat) % 8) + 1 }, { "rb", seat == 1 }, { "chips", table.cost * 12 } });
        tables.push_back({ { "id", table.id }, { "target_points", table.targetPoints }, { "cost", table.cost }, { "ps", players },
            { "is_active", table.active }, { "has_jokers", table.hasJokers } });
    }
    return tables;
}

}
