#include "engine/MainThread.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    engine::MainThread::MarkCurrent();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
