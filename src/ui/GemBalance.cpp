/*
 * One static pointer owns the installed source; installing another destroys the former, and
 * Current returns null before the first.
 */
#include "ui/GemBalance.h"

#include "engine/Application.h"

namespace qb {

namespace {

std::unique_ptr<GemBalance>& Installed()
{
    static std::unique_ptr<GemBalance> source;
    return source;
}

}

GemBalance* GemBalance::Current() { return Installed().get(); }

void GemBalance::Install(std::unique_ptr<GemBalance> source) { Installed() = std::move(source); }

}
