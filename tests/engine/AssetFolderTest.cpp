/*
 * Checks that the asset folder is found as an absolute path from an unrelated working folder, and
 * that the environment variable overrides it.
 */
#include "engine/AssetFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

// A client started from another folder still finds the fonts, sprites and locale tables.
TEST(AssetFolder, IsFoundWhateverTheWorkingFolderAndCanBeSet)
{
    const auto working = std::filesystem::current_path();
    const char* set = std::getenv("QB_ASSETS");
    // Copied, as the pointer from getenv may not survive the changes below.
    const std::string kept = set ? set : "";
    unsetenv("QB_ASSETS");
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    auto found = AssetFolder();
    EXPECT_TRUE(std::filesystem::is_directory(found / "locale")) << found;
    EXPECT_TRUE(found.is_absolute()) << found;

    setenv("QB_ASSETS", "/somewhere/else", 1);
    EXPECT_EQ(AssetFolder(), std::filesystem::path("/somewhere/else"));

    // Working folder and environment belong to the whole process, so later tests need them
    // restored.
    std::filesystem::current_path(working);
    if (set)
        setenv("QB_ASSETS", kept.c_str(), 1);
    else
        unsetenv("QB_ASSETS");
}

}
}
