#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace qb {

// The account-family codes about levels, experience, friends and the referral code, read
// for the user dispatcher. True when the code is one of them (handled or, when it could
// not be read, logged).
bool HandleProgressionMessage(std::string_view code, const nlohmann::json& message);

}
