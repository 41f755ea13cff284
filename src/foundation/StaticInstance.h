#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace qb {

// Base of scene components that register themselves when created. Instance() is the
// registered component, or null once it is destroyed or the application has quit.
// A component that overrides Awake or OnApplicationQuit calls the base's first.
template <class T>
class StaticInstance : public engine::Component {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    void Awake() override { _instance = static_cast<T*>(this); }

    void OnApplicationQuit() override
    {
        _instance.Reset();
        engine::Destroy(Owner());
    }

private:
    static inline engine::Handle<T> _instance;
};

// A StaticInstance that refuses a second copy: a newcomer's object is destroyed and the
// registered component stays.
template <class T>
class Singleton : public StaticInstance<T> {
protected:
    void Awake() override
    {
        if (T* registered = StaticInstance<T>::Instance(); registered && registered != this) {
            engine::Destroy(this->Owner());
            return;
        }
        StaticInstance<T>::Awake();
    }
};

// A Singleton whose object survives scene loads.
template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void Awake() override
    {
        Singleton<T>::Awake();
        if (T* registered = StaticInstance<T>::Instance())
            engine::DontDestroyOnLoad(registered->Owner());
    }
};

}
