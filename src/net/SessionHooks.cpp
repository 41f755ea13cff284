#include "net/SessionHooks.h"

namespace qb {

namespace {

std::unique_ptr<SessionHooks>& Slot()
{
    static std::unique_ptr<SessionHooks> hooks = std::make_unique<SessionHooks>();
    return hooks;
}

}

SessionHooks& SessionHooks::Current() { return *Slot(); }

void SessionHooks::Install(std::unique_ptr<SessionHooks> hooks)
{
    Slot() = hooks ? std::move(hooks) : std::make_unique<SessionHooks>();
}

}
