#include "engine/TweenManager.h"

namespace engine {

void TweenManager::Tick() {}
void TweenManager::Reset() {}

}
