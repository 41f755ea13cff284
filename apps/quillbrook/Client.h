#pragma once

#include "CommandLine.h"

namespace qb {

// The client's whole run: start-up order, the frame loop, the quit notices and shutdown.
class Client final {
public:
    explicit Client(const CommandLine& options) : _options(options) {}
    // Returns the process exit code.
    int Run();

private:
    void StartUp();
    void Loop();

    const CommandLine& _options;
};

}
