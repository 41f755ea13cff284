#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type, as logs and singleton objects show it:
// qb::StorageManager reads "StorageManager".
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() { return TypeName(typeid(T)); }

}
