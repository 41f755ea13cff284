#pragma once

#include <functional>
#include <memory>

namespace platform {

// Hands an outside service's answer to the main thread, the way an SDK calls back:
// never inside the request itself, and after delaySeconds of real time (0 = next frame).
// Held on the engine's scheduler, so the manual clock of the tests controls it and the
// engine's reset drops an answer still due.
void Answer(double delaySeconds, std::function<void()> callback);

// The same, dropped when the owner behind guard is gone by the time the answer is due.
void Answer(double delaySeconds, std::weak_ptr<void> guard, std::function<void()> callback);

}
