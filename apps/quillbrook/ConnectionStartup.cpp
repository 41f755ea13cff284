/*
 * Registers a step that adds the NetworkManager to the "Systems" object and sets its message
 * limit, host and port from the settings and the environment.
 */
#include "ConnectionStartup.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "foundation/SystemsTemplate.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"

#include <cstdlib>
#include <string>

namespace qb {

namespace {

void Configure(NetworkManager& network)
{
    network.SetMaxMessageBytes(NetworkSettings::Current().maxMessageBytes);
    // A variable that is set but empty counts as unset, here and for the port.
    if (const char* host = std::getenv("QB_SERVER_HOST"); host && *host) {
        network.SetStagingAddress(host);
        network.SetHostEnvironment(HostEnvironment::Staging);
    } else {
        network.SetHostEnvironment(HostEnvironment::Localhost);
    }
    if (const char* port = std::getenv("QB_SERVER_PORT"); port && *port) {
        char* end = nullptr;
        const long value = std::strtol(port, &end, 10);
        // The whole text must be a number from 1 to 65535: "80a" stops at the a and is refused. A
        // refused value is logged and SetPort is not called.
        if (*end == '\0' && value > 0 && value <= 65535)
            network.SetPort(static_cast<int>(value));
        else
            engine::Debug::LogError("QB_SERVER_PORT is not a port number: " + std::string(port));
    }
}

}

void AddConnectionToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { Configure(*systems.AddComponent<NetworkManager>()); });
}

}
