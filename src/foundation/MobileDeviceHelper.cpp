/*
 * Keeps one process-wide platform choice, settled by the first query or by an explicit set, and
 * forwards text to the engine clipboard.
 */
#include "foundation/MobileDeviceHelper.h"

#include "engine/Clipboard.h"

#include <cstdlib>
#include <optional>

namespace qb {

namespace {

std::optional<RunningPlatform>& Chosen()
{
    static std::optional<RunningPlatform> chosen;
    return chosen;
}

}

RunningPlatform MobileDeviceHelper::Current()
{
    // The environment is read only while nothing is chosen, so a SetCurrent made earlier wins and
    // later changes to the variable have no effect.
    auto& chosen = Chosen();
    if (!chosen) {
        const char* name = std::getenv("QB_DEVICE_PLATFORM");
        chosen = Parse(name ? name : "");
    }
    return *chosen;
}

void MobileDeviceHelper::SetCurrent(RunningPlatform platform) { Chosen() = platform; }

RunningPlatform MobileDeviceHelper::Parse(std::string_view name)
{
    // The match is exact and case-sensitive: "Android" gives Desktop.
    if (name == "android")
        return RunningPlatform::Android;
    if (name == "ios")
        return RunningPlatform::Ios;
    return RunningPlatform::Desktop;
}

void TextExtensions::CopyToClipboard(std::string_view text) { engine::Clipboard::SetText(text); }

}
