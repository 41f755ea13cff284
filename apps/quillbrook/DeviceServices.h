#pragma once

namespace qb {

// The device services' outside stand-ins and the account's answers to them: adverts,
// analytics and crash reports, notifications. Part of the client's wiring.
void WireDeviceServices();

}
