#pragma once

#include <string>

namespace platform {

// Hands a web page to the desktop's opener. Only a plain https address is passed on,
// as one argument of the opener's argument vector: no shell ever reads it.
class DesktopBrowser final {
public:
    static constexpr const char* Opener = "xdg-open";

    static bool IsPlainHttpsUrl(const std::string& url);
    // False, with a logged error, for an address that is not plain https or an opener
    // that cannot be started.
    static bool Open(const std::string& url);
};

}
