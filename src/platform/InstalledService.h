#pragma once

#include "engine/Application.h"

#include <memory>

namespace platform {

// The service a test or the client installed, else the local stand-in made on first use;
// the engine's reset hook drops it between tests.
template <class Service, class Local>
std::shared_ptr<Service>& Installed()
{
    static std::shared_ptr<Service> service;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::Application::AddResetHook([] { service.reset(); });
    }
    if (!service)
        service = std::make_shared<Local>();
    return service;
}

}
