#pragma once

#include <string>
#include <string_view>

namespace platform {

// How the local store signs what it sells and how its receipts are read back: the
// purchase data signed with HMAC-SHA256 under a key both the store and the server hold.
class StoreReceipt final {
public:
    // $QB_STORE_SIGNING_KEY, else the development key.
    static std::string SigningKey();
    // 64 lowercase hexadecimal digits.
    static std::string Sign(std::string_view key, std::string_view purchaseData);
    static bool Holds(std::string_view key, std::string_view purchaseData, std::string_view signature);
    // The iOS receipt: the purchase data and its signature in one JSON text.
    static std::string MakeIosReceipt(std::string_view purchaseData, std::string_view signature);
    // Splits an iOS receipt; false for a text that is not one.
    static bool ReadIosReceipt(std::string_view receipt, std::string& purchaseData, std::string& signature);
};

}
