#include "foundation/SystemsTemplate.h"

#include "engine/Resources.h"
#include "foundation/Systems.h"

namespace qb {

namespace {

// Components that cannot create themselves on first use live here, one line each.
engine::GameObject* BuildSystems()
{
    auto* systems = engine::GameObject::Create("Systems");
    systems->AddComponent<Systems>();
    return systems;
}

}

void RegisterSystemsTemplate() { engine::Resources::RegisterTemplate("Systems", BuildSystems); }

}
