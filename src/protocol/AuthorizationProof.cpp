/*
 * Builds the proof text with OpenSSL's digest interface. Make joins the key material and Md5Hex
 * turns it into hexadecimal text.
 */
#include "protocol/AuthorizationProof.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace qb {

std::string AuthorizationProof::Md5Hex(std::string_view text)
{
    // The deleter frees the context on the throwing path as well.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1
        || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
        throw std::runtime_error("MD5 digest failed");

    static constexpr char Hex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: the byte 0xA7 becomes "a7".
        hex.push_back(Hex[digest[i] >> 4]);
        hex.push_back(Hex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string AuthorizationProof::Make(std::string_view proofKey, int profileId, std::string_view preAuthKey)
{
    const std::string id = std::to_string(profileId);
    std::string material;
    material.reserve(proofKey.size() + id.size() + preAuthKey.size());
    // Joined without separators in a fixed order; the other side must build the same bytes.
    // Profile 42 gives "42." and 32 digits.
    material.append(proofKey).append(id).append(preAuthKey);
    return id + "." + Md5Hex(material);
}

}
