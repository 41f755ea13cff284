/*
 * Sends requests through the NetworkManager instance; the two overloads that take a code build a
 * ServerRequest and end in the first, which drops it silently when no manager exists.
 */
#include "net/ServiceRequests.h"

#include "net/NetworkManager.h"

namespace qb {

void SendServiceRequest(const ServerRequest& request, bool onlyAuthorized)
{
    if (auto* network = NetworkManager::Instance())
        network->SendRequest(request, onlyAuthorized, true);
}

void SendServiceRequest(std::string_view code, bool onlyAuthorized)
{
    SendServiceRequest(ServerRequest(code), onlyAuthorized);
}

void SendServiceRequest(std::string_view code, std::string_view key, int value)
{
    ServerRequest request(code);
    request.Put(key, value);
    SendServiceRequest(request);
}

}
