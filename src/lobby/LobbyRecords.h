#pragma once

#include "table/model/TableData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class SaloonData;

// One playable stake of a saloon: what a match costs, to how many points it runs,
// whether jokers are in the deck, its stake multiplier table and its card's tier.
class GameTemplateData final {
public:
    int32_t Id { 0 };
    int64_t Cost { 0 };
    int32_t TargetPoints { 0 };
    bool HasJokers { false };
    int32_t PointGapModifierId { 0 };
    int32_t Tier { 0 };

    // The saloon that lists this template; none for a template read alone (a
    // matchmaking reply's) or once its catalogue is gone.
    std::shared_ptr<SaloonData> Saloon() const { return _saloon.lock(); }
    void SetSaloon(const std::shared_ptr<SaloonData>& saloon) { _saloon = saloon; }

    std::string ToString() const;

    // Every key is required; a missing or mistyped one throws.
    static std::shared_ptr<GameTemplateData> FromJson(const nlohmann::json& object);

private:
    std::weak_ptr<SaloonData> _saloon;
};

using GameTemplateRef = std::shared_ptr<GameTemplateData>;
using SaloonRef = std::shared_ptr<SaloonData>;

// One stake room of the lobby and its game templates. Saloons and templates are shared
// records: a screen that holds one keeps it valid after a new catalogue replaces it.
class SaloonData final : public std::enable_shared_from_this<SaloonData> {
public:
    int32_t Id { 0 };
    std::string Name;
    // Chip amounts are exact 64-bit integers on the wire.
    int64_t MinEntry { 0 };
    int64_t TableMin { 0 };
    int64_t TableMax { 0 };
    bool IsTemplateMode { false };

    const std::vector<GameTemplateRef>& GameTemplates() const { return _gameTemplates; }
    // The distinct target points of the templates, ascending.
    const std::vector<int32_t>& TargetScores() const { return _targetScores; }

    // Neighbours in the catalogue's order; none at either end.
    SaloonRef NextSaloon() const { return _next.lock(); }
    SaloonRef PrevSaloon() const { return _prev.lock(); }
    void SetNextSaloon(const SaloonRef& saloon) { _next = saloon; }
    void SetPrevSaloon(const SaloonRef& saloon) { _prev = saloon; }

    // Replaces the templates from a JSON array; null (or none) gives no templates.
    void SetTemplates(const nlohmann::json* array);

    const std::string& ToString() const { return Name; }

    // Every key is required ("templates" may be null); a missing or mistyped one throws.
    static SaloonRef FromJson(const nlohmann::json& object);

private:
    std::vector<GameTemplateRef> _gameTemplates;
    std::vector<int32_t> _targetScores;
    std::weak_ptr<SaloonData> _next;
    std::weak_ptr<SaloonData> _prev;
};

// One row of the open-table list: two tables side by side, the second missing at the
// end of an odd-sized list.
struct TableDataTuple {
    TableData Left;
    std::optional<TableData> Right;
};

}
