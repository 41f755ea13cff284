#pragma once

#include <string_view>

namespace qb {

enum class RunningPlatform { Desktop, Android, Ios };

// Which platform the client runs as. Android and iOS builds share the code, so the
// platform is chosen at run time: $QB_DEVICE_PLATFORM ("android" or "ios") when set,
// else desktop, where both tests read false.
class MobileDeviceHelper final {
public:
    static bool IsIOS() { return Current() == RunningPlatform::Ios; }
    static bool IsAndroid() { return Current() == RunningPlatform::Android; }

    static RunningPlatform Current();
    static void SetCurrent(RunningPlatform platform);
    // "android", "ios"; anything else is desktop.
    static RunningPlatform Parse(std::string_view name);
};

class TextExtensions final {
public:
    static void CopyToClipboard(std::string_view text);
};

}
