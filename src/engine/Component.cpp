/*
 * SetEnabled records the flag and leaves the lifecycle calls to World::Sync, which a destroyed
 * component no longer reaches although its flag still changes.
 */
#include "engine/Component.h"

#include "engine/SceneChanges.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    SceneChanges::Mark();
    if (!_destroyed)
        World::Get().Sync(this);
}

bool Component::IsActiveAndEnabled() const
{
    return !_destroyed && _enabled && _owner->ActiveInHierarchy();
}

std::string Component::TypeName() const { return engine::TypeName(typeid(*this)); }

}
