#include "foundation/SystemsTemplate.h"

#include "engine/Application.h"
#include "engine/Resources.h"
#include "foundation/Systems.h"

#include <vector>

namespace qb {

namespace {

// The client's start-up adds the parts once per run; the test reset drops them.
std::vector<std::function<void(engine::GameObject&)>>& Parts()
{
    static std::vector<std::function<void(engine::GameObject&)>>& parts = *[] {
        static std::vector<std::function<void(engine::GameObject&)>> list;
        engine::Application::AddResetHook([] { list.clear(); });
        return &list;
    }();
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
