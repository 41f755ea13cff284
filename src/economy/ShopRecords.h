#pragma once

#include "platform/Billing.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// One store product the server offers: a chip or gem pack.
struct InAppProductData {
    int32_t Id { 0 };
    std::string Name;
    int64_t Amount { 0 };
    int64_t NormalAmount { 0 };
    std::string InAppProductId;
    int32_t ProductCategoryId { 0 };
    int32_t Price { 0 };
    std::string PriceLabel;
    int32_t Platform { 0 };
    int32_t Tier { 0 };
    int32_t VipPoints { 0 };
    platform::BillingProductPtr BillingProduct;
    bool IsTestProduct { false };

    std::string IdForStore() const { return std::to_string(Id); }
    bool IsLinked() const { return BillingProduct != nullptr; }
    bool IsChips() const;
    bool IsGems() const;
    bool IsMegaSpin() const;

    // Strict: the first missing or ill-typed key ends the reading, logged; later fields keep their defaults.
    static std::shared_ptr<InAppProductData> FromJson(const nlohmann::json& object);
    // An absent array gives none; an element that is not an object ends the list, logged.
    static std::vector<std::shared_ptr<InAppProductData>> FromJArray(const nlohmann::json* array);
};

using ProductList = std::vector<std::shared_ptr<InAppProductData>>;

// The timed chip deal; the tile shows its product.
struct DealProductData {
    int32_t Id { 0 };
    std::string InAppProductId;
    int32_t Chips { 0 };
    int32_t NormalChips { 0 };
    std::string ExpiresAt;
    std::string PriceLabel;
    std::shared_ptr<InAppProductData> ProductData;

    static std::shared_ptr<DealProductData> FromJson(const nlohmann::json& object);
};

}
