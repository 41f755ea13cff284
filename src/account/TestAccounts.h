/*
 * Holds the fixed table from which UserManager::PrepareTestUserFacebookData picks an identity by
 * zero-based index.
 */
#pragma once

#include <array>

namespace qb {

// The testers' social-network accounts that a development build signs in as.
struct TestAccount {
    const char* FbUid;
    const char* FullName;
    const char* Email;
};

// The size is spelled out and bounds the accepted ids: 0 gives Tester One, 4 Tester Five.
inline constexpr std::array<TestAccount, 5> TestAccounts { {
    { "qb-tester-1", "Tester One", "tester1@quillbrook.invalid" },
    { "qb-tester-2", "Tester Two", "tester2@quillbrook.invalid" },
    { "qb-tester-3", "Tester Three", "tester3@quillbrook.invalid" },
    { "qb-tester-4", "Tester Four", "tester4@quillbrook.invalid" },
    { "qb-tester-5", "Tester Five", "tester5@quillbrook.invalid" },
} };

}
