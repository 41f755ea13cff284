#pragma once

#include <string>

namespace qb {

// Requests of the administrators' tools.
class AdminServices final {
public:
    static void SendAnnouncement(const std::string& title, const std::string& message);
    static void UpdateServer();
    static void PauseServer();
};

}
