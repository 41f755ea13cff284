/*
 * Turns a flat list of components into their active owners in tree order. Each owner is reduced to
 * one entry, given its path from the root, and sorted by that path.
 */
#include "engine/ComponentRegistry.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Where a walk of the scenes meets an object: the root's place, then each sibling index down.
std::vector<size_t> TreePlace(const GameObject* object, const std::vector<GameObject*>& roots)
{
    // Gathered upwards and then reversed: the second child of the first root's third child gives
    // {0, 2, 1}.
    std::vector<size_t> place;
    const GameObject* node = object;
    for (; node->Parent(); node = node->Parent())
        place.push_back(node->SiblingIndex());
    place.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

}

void ComponentRegistry::Remove(const Component* component) { std::erase(_components, component); }

std::vector<GameObject*> ComponentRegistry::ActiveOwnersInTreeOrder() const
{
    std::vector<GameObject*> owners;
    for (const Component* component : _components)
        if (GameObject* owner = component->Owner(); owner && owner->ActiveInHierarchy())
            owners.push_back(owner);
    // Address order only brings equal pointers together for unique.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    const auto roots = World::Get().Roots();
    std::vector<std::pair<std::vector<size_t>, GameObject*>> placed;
    placed.reserve(owners.size());
    for (GameObject* owner : owners)
        placed.emplace_back(TreePlace(owner, roots), owner);
    // Paths compare element by element and a shorter prefix comes first, so parent {0, 2} precedes
    // child {0, 2, 1}.
    std::sort(placed.begin(), placed.end());
    for (size_t i = 0; i < placed.size(); ++i)
        owners[i] = placed[i].second;
    return owners;
}

}
