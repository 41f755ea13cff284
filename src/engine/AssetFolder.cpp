/*
 * Finds the assets folder by trying one place after another and returning the first that fits,
 * with a relative path as the last resort.
 */
#include "engine/AssetFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDirectory()
{
    std::error_code error;
    // On Linux this link names the running program. A failure gives an empty path, which skips the
    // search upwards.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

}

fs::path AssetFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* assets = std::getenv("QB_ASSETS"); assets && *assets)
        return assets;
    std::error_code error;
    for (fs::path directory = ExecutableDirectory(); !directory.empty(); directory = directory.parent_path()) {
        if (fs::is_directory(directory / "assets", error))
            return directory / "assets";
        // The root is its own parent, so without this stop the loop would never end.
        if (directory == directory.root_path())
            break;
    }
    if (fs::path built = QB_SOURCE_ASSETS; fs::is_directory(built, error))
        return built;
    return "assets";
}

}
