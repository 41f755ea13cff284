/*
 * Holds the application's one store page, creating a local one when first needed.
 */
#include "platform/StorePage.h"

namespace platform {

namespace {

std::shared_ptr<StorePage>& Installed()
{
    static std::shared_ptr<StorePage> store;
    return store;
}

}

StorePage& StorePage::Current()
{
    // Install with null empties the slot, so this also replaces a removed store.
    if (!Installed())
        Installed() = std::make_shared<LocalStorePage>();
    return *Installed();
}

void StorePage::Install(std::shared_ptr<StorePage> store) { Installed() = std::move(store); }

}
