#include "foundation/MobileDeviceHelper.h"

#include "engine/Clipboard.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(MobileDeviceHelperTest, PlatformIsChosenAtRunTime)
{
    EXPECT_EQ(MobileDeviceHelper::Parse("android"), RunningPlatform::Android);
    EXPECT_EQ(MobileDeviceHelper::Parse("ios"), RunningPlatform::Ios);
    EXPECT_EQ(MobileDeviceHelper::Parse("iOS"), RunningPlatform::Desktop);
    EXPECT_EQ(MobileDeviceHelper::Parse(""), RunningPlatform::Desktop);

    MobileDeviceHelper::SetCurrent(RunningPlatform::Desktop);
    EXPECT_FALSE(MobileDeviceHelper::IsIOS());
    EXPECT_FALSE(MobileDeviceHelper::IsAndroid());
    MobileDeviceHelper::SetCurrent(RunningPlatform::Ios);
    EXPECT_TRUE(MobileDeviceHelper::IsIOS());
    EXPECT_FALSE(MobileDeviceHelper::IsAndroid());
}

TEST(TextExtensionsTest, CopyToClipboard)
{
    TextExtensions::CopyToClipboard("REF-123");
    EXPECT_EQ(engine::Clipboard::Text(), "REF-123");
}

}
}
