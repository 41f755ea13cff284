#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

// Which saloon the table belongs to, for the table's decoration. The lobby answers it.
class TableSaloon {
public:
    virtual ~TableSaloon() = default;
    // None while the lobby knows no current saloon.
    virtual std::optional<int32_t> CurrentSaloonId() const = 0;
    // Calls back each time the player joins a saloon.
    [[nodiscard]] virtual engine::Subscription WhenSaloonJoined(std::function<void()> joined) = 0;
};

namespace detail {
struct TableSaloonUnknown final : TableSaloon {
    std::optional<int32_t> CurrentSaloonId() const override { return std::nullopt; }
    engine::Subscription WhenSaloonJoined(std::function<void()>) override { return {}; }
};
}

inline engine::Seam<TableSaloon> TableSaloonSeam { "TableSaloon", std::make_shared<detail::TableSaloonUnknown>() };

}
