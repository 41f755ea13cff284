#pragma once

#include "engine/Seam.h"

#include <optional>
#include <string>

namespace qb {

// What the post-game chest card shows of a chest kind.
struct ChestKindView {
    std::string Name;
    std::string AssetPath;
};

// The chest catalogue lives with the economy, above the table; it answers here.
class ChestCatalogue {
public:
    virtual ~ChestCatalogue() = default;
    virtual std::optional<ChestKindView> GetChest(int chestId) const = 0;
};

class UnknownChests final : public ChestCatalogue {
public:
    std::optional<ChestKindView> GetChest(int) const override { return std::nullopt; }
};

inline engine::Seam<ChestCatalogue> ChestCatalogueSeam { "ChestCatalogue", std::make_shared<UnknownChests>() };

}
