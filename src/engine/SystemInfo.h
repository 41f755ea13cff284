#pragma once

#include <string>

namespace engine {

// What the device says it is, as the server's device report shows it.
class SystemInfo final {
public:
    static std::string DeviceName() { return "Quillbrook"; }
    static std::string DeviceModel() { return "Desktop"; }
};

}
