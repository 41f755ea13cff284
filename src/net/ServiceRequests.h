#pragma once

#include "foundation/ServerRequest.h"

namespace qb {

// Hands a built request to the running connection; every builder logs verbosely.
void SendServiceRequest(const ServerRequest& request, bool onlyAuthorized = true);

// A request of just its code.
void SendServiceRequest(std::string_view code, bool onlyAuthorized = true);

// A request of its code and one whole-number parameter.
void SendServiceRequest(std::string_view code, std::string_view key, int value);

}
