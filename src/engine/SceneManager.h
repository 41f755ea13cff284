#pragma once

#include "engine/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Scenes are built in code: a builder makes the scene's objects. Loading a scene
// destroys the objects of the current one except those kept by DontDestroyOnLoad.
class SceneManager final {
public:
    using Builder = std::function<void()>;

    // Destroys the current scene's objects (OnDisable and OnDestroy run now, memory is
    // freed at the end of the frame), then runs builder inside a BuildScope. A builder
    // that throws is logged; what it built so far stays.
    static void LoadScene(std::string name, const Builder& builder);
    static const std::string& ActiveSceneName();

    // The roots of the loaded scene, then those of the survivors.
    static std::vector<GameObject*> RootObjects();

    // The first component of type T on an object active in the hierarchy, enabled or
    // not, in the loaded scene or among the survivors; inactive objects are not searched.
    template <class T> static T* FindObjectOfType()
    {
        for (GameObject* root : RootObjects())
            if (auto* found = root->GetComponentInChildren<T>(false))
                return found;
        return nullptr;
    }

    template <class T> static std::vector<T*> FindObjectsOfType()
    {
        std::vector<T*> found;
        for (GameObject* root : RootObjects())
            for (T* component : root->GetComponentsInChildren<T>(false))
                found.push_back(component);
        return found;
    }

    // The first active object with this name among every root and descendant.
    static GameObject* FindObject(std::string_view name);
};

}
