/*
 * Returns the build's version from one string that is constructed on the first call.
 */
#include "engine/Application.h"

#ifndef QB_VERSION
#error "QB_VERSION comes from the build's project version"
#endif

namespace engine {

const std::string& Application::Version()
{
    static const std::string version { QB_VERSION };
    return version;
}

}
