#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// Behaviour attached to a game object. The engine alone calls the lifecycle moments,
// in this order for one component:
//   Awake        once, when its object is first active in the hierarchy (even if disabled)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update; postponed while it is disabled
//   FixedUpdate  at each fixed step of game time (Time::FixedDeltaTime) while active and
//                enabled, after Start; zero or more times a frame, before Update
//   Update, LateUpdate   every frame while active and enabled, after Start
//   OnDisable    each time it stops being active and enabled, also before destruction
//   OnDestroy    at the end of the frame it was destroyed in, if it was ever awoken
// A moment that throws is logged with the component and moment named; the frame goes on.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object this component is attached to; set before Awake, never null.
    engine::GameObject* Owner() const { return _owner; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    // The unqualified class name of the concrete component, for logs.
    std::string TypeName() const;

    // Shortcuts to the owner's component queries (defined in GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Shared by every Handle to this component; expires when it is destroyed.
    std::weak_ptr<void> AliveToken() const { return _alive; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class World;

    engine::GameObject* _owner { nullptr };
    bool _enabled { true };
    bool _awoken { false };
    bool _enableDelivered { false };
    bool _started { false };
    bool _destroyed { false };
    bool _destroyNotified { false };
    size_t _liveSlot { 0 };
    std::shared_ptr<void> _alive { std::make_shared<char>() };
};

}

#include "engine/GameObject.h"
