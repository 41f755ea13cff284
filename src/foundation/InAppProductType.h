#pragma once

namespace qb {

// The kind of a store product; also what the shop screen opens on.
enum class InAppProductType { Undefined = 0, Chips = 1, Gems = 2, Chest = 3 };

}
