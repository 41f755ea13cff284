#include "foundation/SystemsTemplate.h"

#include "engine/Resources.h"
#include "foundation/Systems.h"

#include <vector>

namespace qb {

namespace {

std::vector<std::function<void(engine::GameObject&)>>& Parts()
{
    static std::vector<std::function<void(engine::GameObject&)>> parts;
    return parts;
}

// Components that cannot create themselves on first use live here, one line each.
engine::GameObject* BuildSystems()
{
    auto* systems = engine::GameObject::Create("Systems");
    systems->AddComponent<Systems>();
    for (const auto& addComponents : Parts())
        addComponents(*systems);
    return systems;
}

}

void AddSystemsPart(std::function<void(engine::GameObject&)> addComponents)
{
    Parts().push_back(std::move(addComponents));
}

void RegisterSystemsTemplate() { engine::Resources::RegisterTemplate("Systems", BuildSystems); }

}
