#pragma once

#include <string>
#include <string_view>

namespace engine {

// The system clipboard. Headless runs keep the text in the process, where tests read it.
class Clipboard final {
public:
    static void SetText(std::string_view text) { _text = std::string(text); }
    static const std::string& Text() { return _text; }

private:
    static inline std::string _text;
};

}
