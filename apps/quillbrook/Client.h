#pragma once

#include "CommandLine.h"

namespace qb {

// The client's whole run: start-up order, the frame loop, the quit notices and shutdown.
class Client final {
public:
    explicit Client(const CommandLine& options) : _options(options) {}
    // Returns the process exit code.
    int Run();
    // Everything before the first frame: the wiring, the "Systems" object and the first
    // scene. The integration tests start the client through it and run its frames themselves.
    void StartUp();

private:
    void Loop();

    const CommandLine& _options;
};

}
