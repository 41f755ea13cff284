/*
 * Swaps the active scene's contents and searches its objects by name. LoadScene tears the old
 * roots down, renames the scene, then builds, so the builder already sees the new name.
 */
#include "engine/SceneManager.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/World.h"

namespace engine {

void SceneManager::LoadScene(std::string name, const Builder& builder)
{
    auto& world = World::Get();
    // Pointers are copied out so that the loop does not depend on the root list staying unchanged
    // while Destroy runs.
    std::vector<GameObject*> oldRoots;
    for (auto& root : world.ActiveScene().roots)
        oldRoots.push_back(root.get());
    for (GameObject* root : oldRoots)
        Destroy(root);
    world.NotifyDestroyed();
    world.ActiveScene().name = std::move(name);
    // Without a builder the scene stays empty but carries the new name.
    if (!builder)
        return;
    BuildScope scope;
    try {
        builder();
    } catch (const std::exception& error) {
        Debug::LogException(error, "Building scene '" + world.ActiveScene().name + "'");
    }
}

const std::string& SceneManager::ActiveSceneName() { return World::Get().ActiveScene().name; }

std::vector<GameObject*> SceneManager::RootObjects() { return World::Get().Roots(); }

namespace {

GameObject* FindActive(GameObject* object, std::string_view name)
{
    // An inactive object hides its whole subtree; otherwise a parent is matched before its
    // children, depth first.
    if (!object->ActiveSelf())
        return nullptr;
    if (object->Name() == name)
        return object;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        if (auto* found = FindActive(object->Child(i), name))
            return found;
    return nullptr;
}

}

GameObject* SceneManager::FindObject(std::string_view name)
{
    for (GameObject* root : RootObjects())
        if (auto* found = FindActive(root, name))
            return found;
    return nullptr;
}

}
