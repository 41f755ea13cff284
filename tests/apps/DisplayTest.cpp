/*
 * Checks the screenshot option, first as parsed and then by running the client and looking at the
 * file and the exit code.
 */
#include "Client.h"
#include "CommandLine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

qb::CommandLine Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "quillbrook");
    return qb::CommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ScreenshotOptionTest, NamesTheFileAndDefaultsTheFrameCount)
{
    auto options = Parse({ "--screenshot", "alert.png" });
    ASSERT_TRUE(options.Valid());
    EXPECT_EQ(options.Screenshot(), "alert.png");
    // Without --frames the screenshot option brings its own frame count; the next check shows that
    // a given count wins.
    EXPECT_EQ(options.Frames(), qb::CommandLine::ScreenshotFrames);
    EXPECT_EQ(Parse({ "--frames", "5", "--screenshot", "a.png" }).Frames(), 5);
    EXPECT_FALSE(Parse({ "--screenshot" }).Valid());
    EXPECT_EQ(Parse({}).Screenshot(), std::nullopt);
}

class ScreenshotRunTest : public qb::test::EngineTest {};

TEST_F(ScreenshotRunTest, TheClientWritesTheLastFrameAsPng)
{
    auto file = std::filesystem::temp_directory_path() / "qb_client_screenshot.png";
    // Removes a file left by an earlier run, so that finding one afterwards proves this run wrote
    // it.
    std::filesystem::remove(file);
    auto options = Parse({ "--frames", "2", "--screenshot", file.c_str() });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
}

TEST_F(ScreenshotRunTest, AnUnwritableFileFailsTheRun)
{
    // The folder does not exist, so saving fails; the run must return 1 and log the error.
    auto options = Parse({ "--frames", "1", "--screenshot", "/nonexistent-dir/shot.png" });
    EXPECT_EQ(qb::Client(options).Run(), 1);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Screenshot could not be written"));
}

}
