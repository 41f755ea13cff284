#include "engine/TweenManager.h"

namespace engine {

void TweenManager::Tick() {}

}
