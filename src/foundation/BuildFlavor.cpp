/*
 * One process-wide flag, initialised by the compile-time macro, answers until a test overwrites
 * it.
 */
#include "foundation/BuildFlavor.h"

namespace qb {

namespace {

#ifdef QB_DEVELOPMENT_BUILD
bool development = true;
#else
bool development = false;
#endif

}

bool BuildFlavor::IsDevelopment() { return development; }

void BuildFlavor::SetDevelopmentForTests(bool value) { development = value; }

}
