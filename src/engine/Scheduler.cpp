#include "engine/Scheduler.h"

namespace engine {

void Scheduler::Tick() {}

}
