#pragma once

namespace qb {

// The client's one wiring step, run once before the first scene: the components the
// "Systems" object carries and every answer a layer gives the layers below it. A new
// subsystem adds its line here; the client and the tests that build it both call this,
// and the start-up test fails while any seam is left unanswered.
void WireClient();

}
