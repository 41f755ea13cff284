#pragma once

#include "foundation/StaticInstance.h"

namespace qb {

// Sits at the root of the "Systems" object; its base keeps that object alive across scene loads.
class Systems final : public PersistentSingleton<Systems> {};

}
