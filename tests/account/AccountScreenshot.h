#pragma once

#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qb::test {

// A picture of what the canvases show now, in the temporary folder's "quillbrook-account".
inline void ShootAccountScreen(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / "quillbrook-account";
    std::filesystem::create_directories(folder);
    engine::SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Draw(engine::UiTree::BuildDrawList());
    ASSERT_TRUE(renderer.SavePng(folder / (name + ".png")));
}

}
