#pragma once

#include <string>
#include <string_view>

namespace qb {

// The proof carried by authorize and reconnect: the profile id, ".", and the MD5 digest
// of the proof key, the profile id and the pre-authorization key. Never logged.
class AuthorizationProof final {
public:
    static std::string Make(std::string_view proofKey, int profileId, std::string_view preAuthKey);
    // MD5 of the bytes as 32 lowercase hexadecimal digits.
    static std::string Md5Hex(std::string_view text);
};

}
