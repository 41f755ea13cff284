/*
 * Tells screens that replace one another from those that do not.
 */
#pragma once

#include <cstdint>

namespace qb {

enum class ViewLayer : int32_t {
    PAGE = 0,
    POPUP = 1,
};

}
