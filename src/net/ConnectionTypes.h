#pragma once

namespace qb {

// Which game server to use.
enum class HostEnvironment { Localhost = 0, Staging = 1, Production = 2 };

// Why automatic reconnection ended.
enum class ShutdownReason {
    GENERIC_AUTH_PROBLEM = 0,
    UserBanned = 1,
    UserNotFound = 2,
    TimedOut = 3,
    DuplicateSession = 4,
    ReconnectFailed = 5,
    Test = 6,
};

}
