#pragma once

#include "engine/Application.h"
#include "engine/BuildScope.h"
#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "engine/TypeName.h"

#include <mutex>
#include <string>

namespace qb {

// Base of the managers that create themselves on first use:
//   class StorageManager final : public qb::MonoSingleton<StorageManager> { ... };
// T::Instance() returns the live manager: the one recorded, else an active one found in
// the scenes, else a new one on an object "<TypeName> (Singleton)" that survives scene
// loads. Once a T has received the quit notice or been destroyed, Instance() logs a
// warning and returns null for the rest of the process. A manager that overrides
// OnDestroy replaces the base step, so only the quit notice shuts its type down; one
// that overrides OnApplicationQuit calls MonoSingleton<T>::OnApplicationQuit().
template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance()
    {
        auto& state = State();
        if (state.shuttingDown) {
            engine::Debug::LogWarning("[Singleton] Instance '" + engine::TypeName<T>() + "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(state.lock);
        if (!state.instance)
            state.instance = engine::SceneManager::FindObjectOfType<T>();
        if (!state.instance)
            state.instance = Create();
        return state.instance.Get();
    }

protected:
    void OnApplicationQuit() override { State().shuttingDown = true; }
    void OnDestroy() override { State().shuttingDown = true; }

private:
    struct StaticState {
        engine::Handle<T> instance;
        std::recursive_mutex lock;
        bool shuttingDown { false };
    };

    static StaticState& State()
    {
        static StaticState& state = SetUp();
        return state;
    }

    static StaticState& SetUp()
    {
        static StaticState state;
        engine::Application::AddResetHook([] {
            state.instance.Reset();
            state.shuttingDown = false;
        });
        return state;
    }

    static T* Create()
    {
        // A manager made on first use is awoken at once, even while a scene is being built.
        engine::ImmediateActivation immediate;
        auto* object = engine::GameObject::Create();
        T* created = object->AddComponent<T>();
        object->SetName(engine::TypeName<T>() + " (Singleton)");
        engine::DontDestroyOnLoad(object);
        return created;
    }
};

}
