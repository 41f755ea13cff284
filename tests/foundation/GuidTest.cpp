#include "foundation/Guid.h"

#include <gmock/gmock.h>

namespace {

TEST(GuidTest, IsTheStandardLowercaseFormAndNewEachTime)
{
    std::string first = qb::Guid::NewText();
    EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(first, qb::Guid::NewText());
}

}
