#include "engine/MainThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    engine::MainThread::MarkCurrent();
    // Each test process keeps its stored preferences in a fresh directory of its own.
    char pattern[] = "/tmp/qb-test-data-XXXXXX";
    const char* dataDirectory = mkdtemp(pattern);
    if (dataDirectory)
        setenv("QB_DATA_DIR", dataDirectory, 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (dataDirectory) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDirectory, ignored);
    }
    return result;
}
