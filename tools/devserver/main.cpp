/*
 * Turns the command line and the network settings into server options, runs the server, and keeps
 * the main thread waiting until SIGINT or SIGTERM asks it to stop. Arguments are handled from left
 * to right, and help, version or a bad argument ends the run before a server is created. The exit
 * code is 0 after help, version or a normal stop, 1 when the server cannot start, and 2 for a bad
 * command line.
 */
#include "devserver/DevServer.h"

#include "protocol/NetworkSettings.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* UsageText = "usage: quillbrook-devserver [--port N] [--admin-device ID] [--verbose] [--help] [--version]\n"
                                  "Listens on 127.0.0.1 (default port 13425; 0 picks a free one). The proof key\n"
                                  "comes from QB_PROOF_KEY. The account of the device ID is the administrator.\n"
                                  "Logs connections and sign-ins to standard error.\n";

// A whole decimal port number, nothing else.
std::optional<uint16_t> ParsePort(std::string_view text)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters such as "80x", and the range check must precede
    // the cast, which would turn 65537 into 1. Signs, spaces and empty text already fail in
    // from_chars.
    if (error != std::errc {} || end != text.data() + text.size() || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

}

int main(int argc, char** argv)
{
    devserver::DevServer::Options options;
    options.port = 13425;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::cout << UsageText;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "quillbrook-devserver " << QB_VERSION << "\n";
            return 0;
        }
        if (argument == "--port") {
            // The increment consumes the value so the loop does not read it as an argument; a
            // missing value takes the same error path as a bad one.
            const auto port = i + 1 < argc ? ParsePort(argv[++i]) : std::nullopt;
            if (!port) {
                std::cerr << "quillbrook-devserver: --port needs a port number from 0 to 65535\n" << UsageText;
                return 2;
            }
            options.port = *port;
        } else if (argument == "--admin-device") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                std::cerr << "quillbrook-devserver: --admin-device needs a device id\n" << UsageText;
                return 2;
            }
            options.adminDeviceId = argv[++i];
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else {
            std::cerr << "quillbrook-devserver: unknown argument '" << argument << "'\n" << UsageText;
            return 2;
        }
    }
    const auto& settings = qb::NetworkSettings::Current();
    options.proofKey = settings.proofKey;
    options.maxMessageBytes = settings.maxMessageBytes;
    options.maxMessageDepth = settings.maxMessageDepth;

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the server is created: threads inherit the mask of their creator, and
    // sigwait needs these signals blocked, or their default action would end the process without
    // Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::DevServer server(options);
    if (!server.Start())
        return 1;
    // The port is asked of the server, because option 0 leaves the choice open until it has
    // started.
    std::cerr << "devserver: listening on 127.0.0.1:" << server.Port() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    std::cerr << "devserver: stopping" << std::endl;
    server.Stop();
    return 0;
}
