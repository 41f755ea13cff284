#pragma once

#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Scene {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// The engine's bookkeeping behind GameObject, SceneManager and Application: the two
// scenes (the loaded one and the survivors of scene loads), the list of components
// that receive per-frame moments, and the objects waiting for end-of-frame destruction.
// Game code does not use it directly.
class World final {
public:
    static World& Get();

    Scene& ActiveScene() { return _active; }
    Scene& Survivors() { return _survivors; }
    std::vector<GameObject*> Roots();

    void AddRoot(std::unique_ptr<GameObject> object, Scene& scene);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* object);

    // Brings the moments of a component, or of an object and its descendants, in line
    // with its current state. Safe to call any number of times.
    void Sync(Component* component);
    void SyncTree(GameObject* object);

    void DestroyObject(GameObject* object);
    void DestroyComponent(Component* component);
    // Runs OnDestroy for everything destroyed so far; memory stays until EndOfFrame.
    void NotifyDestroyed();
    void EndOfFrame();

    void StartPending();
    void FixedUpdateAll();
    void UpdateAll();
    void LateUpdateAll();
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Destroys every object, runs their OnDisable and OnDestroy and frees them.
    void DestroyAll();

    // Deferred activation while a scene or template is being built (see BuildScope).
    bool Deferring() const { return _deferring; }
    bool SetDeferring(bool deferring) { return std::exchange(_deferring, deferring); }
    size_t DeferredCount() const { return _deferred.size(); }
    void FlushDeferred(size_t from);
    // True while the objects a build deferred are being awoken and enabled.
    bool Flushing() const { return _flushing; }

    size_t LiveCount() const { return _live.size() - _liveHoles; }

private:
    void Deliver(Component* component, const char* moment, void (Component::*hook)());
    void Deliver(Component* component, const char* moment, void (Component::*hook)(bool), bool value);
    void AddLive(Component* component);
    void RemoveLive(Component* component);
    void CompactLive();
    void MarkDestroyed(GameObject* object);
    void NotifyTree(GameObject* object, bool& any);
    void NotifyComponent(Component* component, bool& any);
    void CompactComponents();
    void ForEachAwoken(GameObject* object, const std::function<void(Component*)>& visit);

    Scene _active { "Untitled", {} };
    Scene _survivors { "DontDestroyOnLoad", {} };
    // Active and enabled components, in the order they were enabled; a disabled one
    // leaves a null slot until the end of the frame so walks by index stay valid.
    std::vector<Component*> _live;
    size_t _liveHoles { 0 };
    // Set when a component that has not started goes live: most frames start none.
    bool _startsPending { false };
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<GameObject*> _objectsWithHoles;
    bool _deferring { false };
    bool _flushing { false };
    std::vector<GameObject*> _deferred;
};

}
