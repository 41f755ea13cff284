#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strip the namespaces of the outer name only; template arguments keep theirs.
    auto end = name.find('<');
    auto scope = name.rfind("::", end);
    if (scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

}
