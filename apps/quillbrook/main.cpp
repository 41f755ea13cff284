/*
 * Turns the command line into a client run. Bad options or a bad debug setting exit with 2, help
 * and version with 0; otherwise the client's own result is the exit code.
 */
#include "Client.h"
#include "CommandLine.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MainThread.h"

#include <csignal>
#include <iostream>

namespace {

void OnQuitSignal(int) { engine::Application::RequestQuit(); }

}

int main(int argc, char** argv)
{
    qb::CommandLine options(argc, argv);
    if (!options.Valid()) {
        std::cerr << options.Error() << "\n" << qb::CommandLine::Usage() << "\n";
        return 2;
    }
    if (options.Help()) {
        std::cout << qb::CommandLine::Usage() << "\n";
        return 0;
    }
    if (options.Version()) {
        std::cout << "quillbrook " << engine::Application::Version() << "\n";
        return 0;
    }
    if (auto problem = engine::Debug::SettingProblem()) {
        std::cerr << *problem << "\n";
        return 2;
    }
    engine::MainThread::MarkCurrent();
    // Installed before the client is built, so an interrupt during start-up also becomes a quit
    // request.
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    return qb::Client(options).Run();
}
