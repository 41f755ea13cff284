/*
 * Pins the values that client and server must agree on: the sign-in proof with its digest, the
 * form of a proof key, and the command codes. The expected results are written out as literals, so
 * a change in how they are made shows up as a failure.
 */
#include "protocol/AuthorizationProof.h"
#include "protocol/NetworkSettings.h"
#include "protocol/ServerCommands.h"

#include <gtest/gtest.h>

#include <set>

namespace qb {
namespace {

TEST(AuthorizationProof, DigestIsLowercaseHexOfTheAsciiBytes)
{
    EXPECT_EQ(AuthorizationProof::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AuthorizationProof::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

struct ProofCase {
    int profileId;
    const char* preAuthKey;
    const char* proof;
};

class AuthorizationProofVector : public testing::TestWithParam<ProofCase> {};

// For id 1234 the proof is "1234." followed by 32 hex digits. A negative id keeps its minus sign,
// and zero is written as "0".
TEST_P(AuthorizationProofVector, IsTheIdADotAndTheDigestOfKeyIdAndPreAuthKey)
{
    const auto& row = GetParam();
    EXPECT_EQ(AuthorizationProof::Make(NetworkSettings::DevelopmentProofKey, row.profileId, row.preAuthKey), row.proof);
}

INSTANTIATE_TEST_SUITE_P(Vectors, AuthorizationProofVector, testing::Values(
    ProofCase { 1234, "5f0c2a", "1234.ef0d92d0771c0ee00ac9c26bf0820dd8" },
    ProofCase { 0, "k", "0.9eefa2467ca4ddde38695bae44892147" },
    ProofCase { -7, "k", "-7.020803c6b468b0f7134c7e75b08b5d5e" }));

// Each refused key breaks one rule: the first has 32 digits but in upper case, the second is lower
// case but only 8 long.
TEST(NetworkSettings, TheProofKeyMustBe32LowercaseHexDigits)
{
    EXPECT_TRUE(NetworkSettings::IsValidProofKey(NetworkSettings::DevelopmentProofKey));
    EXPECT_FALSE(NetworkSettings::IsValidProofKey("7C3E9A1F5B2D4086C1E8F3A9B6D2047E"));
    EXPECT_FALSE(NetworkSettings::IsValidProofKey("7c3e9a1f"));
}

TEST(ServerCommands, HoldsOneHundredDistinctCodes)
{
    // The set compares text and drops repeats, so two commands sharing a code would lower the
    // count.
    std::set<std::string_view> codes(ServerCommands::All.begin(), ServerCommands::All.end());
    EXPECT_EQ(codes.size(), 100u);
    EXPECT_EQ(ServerCommands::GameThrow, "g_6");
    EXPECT_EQ(ServerCommands::LobbyJoinMatchMaking, "lo_11");
    EXPECT_EQ(ServerCommands::MobileUpdatePushToken, "mo_2");
}

}
}
