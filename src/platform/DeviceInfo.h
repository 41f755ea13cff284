#pragma once

#include <string>

namespace platform {

// What the device tells about itself.
class DeviceInfo final {
public:
    // A stable identifier of this installation: made once from the random source and
    // kept in the preference store, so every run on the same preference file is the
    // same device.
    static std::string UniqueIdentifier();

    static constexpr const char* PreferenceKey = "DeviceUniqueIdentifier";
};

}
