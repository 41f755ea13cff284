/*
 * Registers each fitter with LayoutRebuilder from construction to destruction, even while
 * disabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() { LayoutRebuilder::Track(this); }

ContentSizeFitter::~ContentSizeFitter() { LayoutRebuilder::Untrack(this); }

}
