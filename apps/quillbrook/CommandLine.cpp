/*
 * Turns the program's arguments into the options that the client reads. The constructor drops the
 * program name, lets Parse walk the rest from left to right and then fills in the frame count a
 * screenshot needs. Parse stops at the first error and keeps what it had read before it, so the
 * options count only when Valid is true.
 */
#include "CommandLine.h"

#include "StandardScreens.h"

#include <charconv>

namespace qb {

namespace {

// The whole text must be a number: "12x" stops at the x and is refused, as are an empty text, "-1"
// and a value too large for a long.
std::optional<long> ParseCount(const std::string& text)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

}

CommandLine::CommandLine(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    Parse(arguments);
    // Only a missing count is replaced; an explicit "--frames 0" stays 0.
    if (_screenshot && !_frames)
        _frames = ScreenshotFrames;
}

void CommandLine::Parse(const std::vector<std::string>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--frames") {
            if (i + 1 == arguments.size() || !(_frames = ParseCount(arguments[i + 1]))) {
                _error = "--frames needs a frame count (a whole number, 0 or more)";
                return;
            }
            ++i;
        } else if (argument == "--screenshot") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                _error = "--screenshot needs a file name";
                return;
            }
            _screenshot = arguments[++i];
        } else if (argument == "--show") {
            // Without a key the next argument is left in place: "--show --frames 5" asks for the
            // list and then still reads the frame count.
            if (i + 1 == arguments.size() || arguments[i + 1].starts_with("--")) {
                _listScreens = true;
                continue;
            }
            // The key is only checked here; the text is stored and converted again at start-up.
            if (!StartScreenFromName(arguments[i + 1])) {
                _error = "--show: '" + arguments[i + 1] + "' is no screen key (or no state of it); --show alone lists them";
                return;
            }
            _show = arguments[++i];
        } else if (argument == "--help") {
            _help = true;
        } else if (argument == "--version") {
            _version = true;
        } else {
            _error = "unknown argument '" + argument + "'";
            return;
        }
    }
}

std::string CommandLine::Usage()
{
    return "usage: quillbrook [--frames N] [--screenshot FILE] [--show [KEY[:STATE]]] [--help] [--version]\n"
           "  --frames N         run N frames of 1/60 s as fast as possible, then quit\n"
           "  --screenshot FILE  write the last frame as PNG (after 60 frames unless --frames says otherwise)\n"
           "  --show KEY[:STATE] open that screen (in that state) at start; --show alone lists them\n"
           "  --help, --version  print this text or the version, then quit\n"
           "Settings come from the environment (QB_LOG_LEVEL, QB_DATA_DIR, QB_ASSETS, QB_HEADLESS,\n"
           "QB_SERVER_HOST, QB_SERVER_PORT, ...); the README lists them.";
}

}
