/*
 * Signs purchase data with HMAC-SHA256, checks such signatures, and packs data and signature into
 * a JSON receipt. ReadIosReceipt only unpacks; whether the signature matches is decided by Holds,
 * which signs the data again and compares.
 */
#include "platform/StoreReceipt.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>

namespace platform {

namespace {
constexpr const char* DevelopmentKey = "quillbrook-local-store";
}

std::string StoreReceipt::SigningKey()
{
    const char* key = std::getenv("QB_STORE_SIGNING_KEY");
    // An empty variable counts as unset.
    return key && *key ? key : DevelopmentKey;
}

std::string StoreReceipt::Sign(std::string_view key, std::string_view purchaseData)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(purchaseData.data()),
        purchaseData.size(), digest, &length);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3f", so the 32-byte digest gives 64 characters.
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 0xf];
    }
    return text;
}

bool StoreReceipt::Holds(std::string_view key, std::string_view purchaseData, std::string_view signature)
{
    const std::string expected = Sign(key, purchaseData);
    // Sizes are compared first because CRYPTO_memcmp reads the same length from both sides. Its
    // time does not depend on where they differ. Upper-case hex does not match.
    return signature.size() == expected.size() && CRYPTO_memcmp(expected.data(), signature.data(), expected.size()) == 0;
}

std::string StoreReceipt::MakeIosReceipt(std::string_view purchaseData, std::string_view signature)
{
    // dump throws if either text is not valid UTF-8.
    return nlohmann::json { { "data", purchaseData }, { "sign", signature } }.dump();
}

bool StoreReceipt::ReadIosReceipt(std::string_view receipt, std::string& purchaseData, std::string& signature)
{
    const auto parsed = nlohmann::json::parse(receipt, nullptr, false);
    // The keys must be checked before indexing, since a const JSON object may not be indexed by a
    // missing key. The outputs are written only once both fields have passed.
    if (!parsed.is_object() || !parsed.contains("data") || !parsed.contains("sign") || !parsed["data"].is_string()
        || !parsed["sign"].is_string())
        return false;
    purchaseData = parsed["data"].get<std::string>();
    signature = parsed["sign"].get<std::string>();
    return true;
}

}
