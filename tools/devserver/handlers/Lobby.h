#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct LobbyTemplate {
    int id { 0 };
    int64_t cost { 0 };
    int targetPoints { 0 };
    int tier { 1 };
    bool hasJokers { false };
};

struct LobbySaloon {
    int id { 0 };
    std::string name;
    int64_t minEntry { 0 };
    int64_t tableMin { 0 };
    int64_t tableMax { 0 };
    std::vector<LobbyTemplate> templates;
};

// A table of other players listed in a saloon.
struct ListedTable {
    int id { 0 };
    int saloonId { 0 };
    int64_t cost { 0 };
    int targetPoints { 0 };
    bool hasJokers { false };
    bool active { false };
    std::vector<std::string> players;
};

// The development server's lobby: four saloons with their game templates, and a
// seeded list of other players' tables in each, so that the table list has content.
class Lobby final {
public:
    Lobby();

    const std::vector<LobbySaloon>& Saloons() const { return _saloons; }
    const LobbySaloon* FindSaloon(int id) const;
    const LobbyTemplate* FindTemplate(int id) const;
    ListedTable* FindTable(int id);
    // The first table with a free seat whose cost lies in [minimum, maximum].
    ListedTable* FindFreeTable(int64_t minimum, int64_t maximum);

    nlohmann::json SaloonsJson() const;
    nlohmann::json TablesJson(int saloonId) const;
    static nlohmann::json TemplateJson(const LobbyTemplate& gameTemplate);

private:
    void SeedTables(const LobbySaloon& saloon);

    std::vector<LobbySaloon> _saloons;
    std::vector<ListedTable> _tables;
};

}
