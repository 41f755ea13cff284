#include "devserver/DevServer.h"

#include "protocol/NetworkSettings.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

void Usage()
{
    std::cerr << "usage: quillbrook-devserver [--port N] [--verbose]\n"
                 "Listens on 127.0.0.1 (default port 13425). The proof key comes from QB_PROOF_KEY.\n";
}

}

int main(int argc, char** argv)
{
    devserver::DevServer::Options options;
    options.port = 13425;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            const long port = std::strtol(argv[++i], nullptr, 10);
            if (port < 0 || port > 65535) {
                Usage();
                return 2;
            }
            options.port = static_cast<uint16_t>(port);
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else {
            Usage();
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
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::DevServer server(options);
    if (!server.Start())
        return 1;
    std::cerr << "devserver: listening on 127.0.0.1:" << server.Port() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    std::cerr << "devserver: stopping" << std::endl;
    server.Stop();
    return 0;
}
