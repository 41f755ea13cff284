#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qb {

// The client's command line. Options:
//   --frames N          run N frames of 1/60 s as fast as possible, then quit
//   --screenshot FILE   write the last frame as PNG (60 frames unless --frames says otherwise)
//   --show KEY[:STATE]  open the screen of that key at start (Alert, Toast, Lobby:Matchmaking, ...)
//   --show              list the keys that have a screen, then quit
//   --help, --version   print the usage or the version and quit
class CommandLine final {
public:
    CommandLine(int argc, const char* const* argv);

    bool Valid() const { return _error.empty(); }
    const std::string& Error() const { return _error; }
    static std::string Usage();

    std::optional<long> Frames() const { return _frames; }
    const std::optional<std::string>& Screenshot() const { return _screenshot; }
    const std::optional<std::string>& ShowAtStart() const { return _show; }
    bool ListScreens() const { return _listScreens; }
    bool Help() const { return _help; }
    bool Version() const { return _version; }
    static constexpr long ScreenshotFrames = 60;

private:
    void Parse(const std::vector<std::string>& arguments);

    std::string _error;
    std::optional<long> _frames;
    std::optional<std::string> _screenshot;
    std::optional<std::string> _show;
    bool _listScreens { false };
    bool _help { false };
    bool _version { false };
};

}
