/*
 * Turns the server's JSON for shop products and the timed deal into shared records. A reading
 * error is logged and the partly filled record is still returned, so callers get a non-null
 * pointer but cannot take it as proof that the fields were present. The list reader and the deal
 * reader both hand each product object to the single-product reader.
 */
#include "economy/ShopRecords.h"

#include "engine/Debug.h"
#include "foundation/Constants.h"
#include "foundation/JsonExtensions.h"

namespace qb {

using engine::Debug;
using nlohmann::json;

bool InAppProductData::IsChips() const { return ProductCategoryId == BuyableProductCategory::Chips; }
bool InAppProductData::IsGems() const { return ProductCategoryId == BuyableProductCategory::Gems; }
bool InAppProductData::IsMegaSpin() const { return ProductCategoryId == BuyableProductCategory::MegaSpin; }

std::shared_ptr<InAppProductData> InAppProductData::FromJson(const json& object)
{
    auto product = std::make_shared<InAppProductData>();
    // The order of the reads decides what survives a failure: if "price" throws, Id to
    // ProductCategoryId are already set, while Price to VipPoints keep their defaults.
    try {
        product->Id = JsonExtensions::GetInt(object, "id");
        product->Name = JsonExtensions::GetString(object, "name");
        product->Amount = JsonExtensions::GetLong(object, "amount");
        product->NormalAmount = JsonExtensions::GetLong(object, "normal_amount");
        product->InAppProductId = JsonExtensions::GetString(object, "product_id");
        product->ProductCategoryId = JsonExtensions::GetInt(object, "product_category_id");
        product->Price = JsonExtensions::GetInt(object, "price");
        product->PriceLabel = JsonExtensions::GetString(object, "price_label");
        product->Platform = JsonExtensions::GetInt(object, "platform");
        product->Tier = JsonExtensions::GetInt(object, "tier");
        product->VipPoints = JsonExtensions::GetInt(object, "vip_points");
    } catch (const std::exception& error) {
        Debug::LogException(error, "InAppProductData.FromJson");
    }
    return product;
}

std::vector<std::shared_ptr<InAppProductData>> InAppProductData::FromJArray(const json* array)
{
    std::vector<std::shared_ptr<InAppProductData>> products;
    if (!array)
        return products;
    if (!array->is_array()) {
        Debug::LogError("InAppProductData.FromJArray: the product list is not an array");
        return products;
    }
    for (const json& element : *array) {
        // Products read before the bad element are kept: an object, a number and another object
        // give a list of one.
        if (!element.is_object()) {
            Debug::LogError("InAppProductData.FromJArray: a product that is not an object ends the list");
            break;
        }
        products.push_back(FromJson(element));
    }
    return products;
}

std::shared_ptr<DealProductData> DealProductData::FromJson(const json& object)
{
    auto deal = std::make_shared<DealProductData>();
    try {
        // The two halves have their own try blocks, so a failure in "data" still lets the product
        // be read.
        const json& data = object.at("data");
        deal->Id = JsonExtensions::GetInt(data, "id");
        deal->InAppProductId = JsonExtensions::GetString(data, "product_id");
        deal->Chips = JsonExtensions::GetInt(data, "chips");
        deal->NormalChips = JsonExtensions::GetInt(data, "normal_chips");
        deal->ExpiresAt = JsonExtensions::GetString(data, "expires_at");
        deal->PriceLabel = JsonExtensions::GetString(data, "price");
    } catch (const std::exception& error) {
        Debug::LogException(error, "DealProductData.FromJson data");
    }
    try {
        // A missing "product" key makes at() throw and leaves ProductData null. Bad fields inside
        // the product are caught by the inner reader, which returns a non-null record with
        // defaults.
        deal->ProductData = InAppProductData::FromJson(object.at("product"));
    } catch (const std::exception& error) {
        Debug::LogException(error, "DealProductData.FromJson product");
    }
    return deal;
}

}
