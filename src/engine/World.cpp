/*
 * Holds the object trees and takes components through their life. Sync compares what a component
 * should be with what it has already been told, and delivers Awake, OnEnable or OnDisable to close
 * the gap; enabled components then sit in a list that the per-frame passes walk by index.
 * Destroying moves things to graveyards at once, while OnDestroy, compaction and freeing wait for
 * EndOfFrame. A BuildScope queues activations instead, and they are synced when a scope that found
 * deferral off ends.
 */
#include "engine/World.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/SceneChanges.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

namespace engine {

World& World::Get()
{
    // Never destroyed: objects still alive at process exit must not run their
    // destructors after the statics they may reach are gone.
    static World* world = new World;
    return *world;
}

// Returns a snapshot, active scene first, so callers can destroy or move roots while they walk it.
std::vector<GameObject*> World::Roots()
{
    std::vector<GameObject*> roots;
    roots.reserve(_active.roots.size() + _survivors.roots.size());
    for (auto* scene : { &_active, &_survivors })
        for (auto& root : scene->roots)
            roots.push_back(root.get());
    return roots;
}

void World::AddRoot(std::unique_ptr<GameObject> object, Scene& scene)
{
    object->_parent = nullptr;
    object->_scene = &scene;
    scene.roots.push_back(std::move(object));
}

// The parent is asked before the scene; an object with neither is taken to be in the graveyard.
std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject* object)
{
    if (object->_parent)
        return object->_parent->_children;
    if (object->_scene)
        return object->_scene->roots;
    return _deadObjects;
}

// The object must be in the list SiblingsOf returns. The caller receives ownership, and dropping
// the result destroys the object.
std::unique_ptr<GameObject> World::Detach(GameObject* object)
{
    auto& siblings = SiblingsOf(object);
    auto found = std::find_if(siblings.begin(), siblings.end(), [object](const auto& s) { return s.get() == object; });
    std::unique_ptr<GameObject> owned = std::move(*found);
    siblings.erase(found);
    object->_parent = nullptr;
    object->_scene = nullptr;
    return owned;
}

// Exceptions end here, so one failing hook does not stop the walk that called it. Callers set
// their flags before delivering, so a hook that throws still counts as delivered and is not
// retried.
void World::Deliver(Component* component, const char* moment, void (Component::*hook)())
{
    try {
        (component->*hook)();
    } catch (const std::exception& error) {
        Debug::LogException(error, component->TypeName() + "." + moment + " on '" + component->_owner->Name() + "'");
    } catch (...) {
        Debug::LogError(component->TypeName() + "." + moment + " on '" + component->_owner->Name() + "' threw a non-standard exception");
    }
}

void World::Deliver(Component* component, const char* moment, void (Component::*hook)(bool), bool value)
{
    try {
        (component->*hook)(value);
    } catch (const std::exception& error) {
        Debug::LogException(error, component->TypeName() + "." + moment + " on '" + component->_owner->Name() + "'");
    } catch (...) {
        Debug::LogError(component->TypeName() + "." + moment + " on '" + component->_owner->Name() + "' threw a non-standard exception");
    }
}

void World::Sync(Component* component)
{
    GameObject* owner = component->_owner;
    bool ownerActive = owner->ActiveInHierarchy();
    bool shouldBeEnabled = ownerActive && component->_enabled && !component->_destroyed;
    // Only activation waits; an OnDisable that is due still goes out at once. A disabled component
    // on an active owner is queued too, because it is still owed its Awake. An owner may be queued
    // several times, which does no harm since the flags stop repeated delivery.
    if (_deferring && (shouldBeEnabled || (ownerActive && !component->_awoken))) {
        _deferred.push_back(owner);
        return;
    }
    if (ownerActive && !component->_awoken && !component->_destroyed) {
        // Set before the hook runs, so a Sync triggered from inside Awake does not deliver it
        // again.
        component->_awoken = true;
        Deliver(component, "Awake", &Component::Awake);
        // Awake may have changed what the component should be.
        shouldBeEnabled = component->_enabled && !component->_destroyed && owner->ActiveInHierarchy();
    }
    if (shouldBeEnabled && !component->_enableDelivered) {
        // The flag and the live slot are both in place before OnEnable, so a component that
        // disables itself there is taken out properly by the nested Sync.
        component->_enableDelivered = true;
        AddLive(component);
        Deliver(component, "OnEnable", &Component::OnEnable);
    } else if (!shouldBeEnabled && component->_enableDelivered) {
        component->_enableDelivered = false;
        RemoveLive(component);
        Deliver(component, "OnDisable", &Component::OnDisable);
    }
}

void World::SyncTree(GameObject* object)
{
    // Hooks may add, destroy or move components and children while this walks; the
    // component slots never shift during a frame, and children are walked from a copy.
    for (size_t i = 0; i < object->_components.size(); ++i)
        if (Component* component = object->_components[i].get())
            Sync(component);
    if (object->_children.empty())
        return;
    std::vector<GameObject*> children;
    children.reserve(object->_children.size());
    for (auto& child : object->_children)
        children.push_back(child.get());
    // A child that an earlier hook moved or destroyed has another parent or none, and is skipped.
    // Its pointer can still be read because destroyed objects stay in memory until EndOfFrame.
    for (GameObject* child : children)
        if (child->_parent == object)
            SyncTree(child);
}

void World::AddLive(Component* component)
{
    // The component remembers its index so that RemoveLive can clear the slot without a search.
    component->_liveSlot = _live.size();
    _live.push_back(component);
    if (!component->_started)
        _startsPending = true;
}

void World::RemoveLive(Component* component)
{
    _live[component->_liveSlot] = nullptr;
    ++_liveHoles;
}

// Closes the gaps while keeping the enabling order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1. It shifts indices, so it must not run during a walk of the list.
void World::CompactLive()
{
    if (_liveHoles == 0)
        return;
    size_t kept = 0;
    for (Component* component : _live) {
        if (!component)
            continue;
        component->_liveSlot = kept;
        _live[kept++] = component;
    }
    _live.resize(kept);
    _liveHoles = 0;
}

// Flags the whole subtree before any hook runs, so an OnDisable that looks at a relative already
// finds it destroyed.
void World::MarkDestroyed(GameObject* object)
{
    object->_destroyed = true;
    object->_alive.reset();
    object->_componentAnswers.clear();
    for (auto& component : object->_components) {
        if (component) {
            component->_destroyed = true;
            component->_alive.reset();
        }
    }
    for (auto& child : object->_children)
        MarkDestroyed(child.get());
}

void World::DestroyObject(GameObject* object)
{
    SceneChanges::Mark();
    MarkDestroyed(object);
    if (object->_parent || object->_scene)
        _deadObjects.push_back(Detach(object));
    else
        Debug::LogError("Destroyed object '" + object->Name() + "' was not in the scene tree");
    // With the destroyed flags set, Sync can deliver only OnDisable here; a component that never
    // awoke gets no Awake now.
    SyncTree(object);
}

void World::DestroyComponent(Component* component)
{
    SceneChanges::Mark();
    component->_destroyed = true;
    component->_alive.reset();
    // OnDisable goes out while the component still occupies its slot in the owner.
    Sync(component);
    GameObject* owner = component->_owner;
    owner->_componentAnswers.clear();
    auto& slots = owner->_components;
    auto found = std::find_if(slots.begin(), slots.end(), [component](const auto& c) { return c.get() == component; });
    // Moving the pointer out leaves a null slot, so index walks over the owner's components stay
    // valid until CompactComponents runs.
    _deadComponents.push_back(std::move(*found));
    // The flag keeps an owner that loses several components in one frame from being listed twice.
    if (!owner->_hasComponentHoles) {
        owner->_hasComponentHoles = true;
        _objectsWithHoles.push_back(owner);
    }
}

void World::NotifyComponent(Component* component, bool& any)
{
    // A component that never received Awake gets no OnDestroy, and one already notified is not
    // told again, which is what lets NotifyDestroyed repeat its rounds.
    if (!component || !component->_awoken || component->_destroyNotified)
        return;
    component->_destroyNotified = true;
    any = true;
    Deliver(component, "OnDestroy", &Component::OnDestroy);
}

void World::NotifyTree(GameObject* object, bool& any)
{
    // Walked by index with the size read again each time, because OnDestroy may change these
    // lists.
    for (size_t i = 0; i < object->_components.size(); ++i)
        NotifyComponent(object->_components[i].get(), any);
    for (size_t i = 0; i < object->_children.size(); ++i)
        NotifyTree(object->_children[i].get(), any);
}

void World::NotifyDestroyed()
{
    // OnDestroy may destroy more; go round until nothing new was notified.
    bool any = true;
    while (any) {
        any = false;
        for (size_t i = 0; i < _deadObjects.size(); ++i)
            NotifyTree(_deadObjects[i].get(), any);
        for (size_t i = 0; i < _deadComponents.size(); ++i)
            NotifyComponent(_deadComponents[i].get(), any);
    }
}

void World::CompactComponents()
{
    for (GameObject* object : _objectsWithHoles) {
        object->_hasComponentHoles = false;
        // The object is about to be freed along with its slots, so compacting it would be wasted
        // work.
        if (object->_destroyed)
            continue;
        std::erase(object->_components, nullptr);
    }
    _objectsWithHoles.clear();
}

void World::EndOfFrame()
{
    // The order matters: OnDestroy can open new holes, so compaction follows it, and the owners
    // listed for compaction must still be in memory, so freeing comes last.
    NotifyDestroyed();
    CompactComponents();
    CompactLive();
    // Destructors may still reach the engine; they see empty graveyards.
    auto deadObjects = std::move(_deadObjects);
    auto deadComponents = std::move(_deadComponents);
    // A moved-from vector has no guaranteed content, so clearing makes the graveyards definitely
    // empty.
    _deadObjects.clear();
    _deadComponents.clear();
    // Components go first, while a destroyed owner they point to still exists.
    deadComponents.clear();
    deadObjects.clear();
}

void World::StartPending()
{
    // Components enabled by a Start are started in the same pass.
    if (!std::exchange(_startsPending, false))
        return;
    for (size_t i = 0; i < _live.size(); ++i) {
        Component* component = _live[i];
        if (component && !component->_started) {
            component->_started = true;
            Deliver(component, "Start", &Component::Start);
        }
    }
}

void World::FixedUpdateAll()
{
    // The count is fixed up front, so components enabled by a hook, which are appended, are not
    // visited in this pass.
    for (size_t i = 0, count = _live.size(); i < count; ++i) {
        Component* component = _live[i];
        if (component && component->_started)
            Deliver(component, "FixedUpdate", &Component::FixedUpdate);
    }
}

void World::UpdateAll()
{
    // Components enabled during the walk wait for their Start next frame.
    for (size_t i = 0, count = _live.size(); i < count; ++i) {
        Component* component = _live[i];
        if (component && component->_started)
            Deliver(component, "Update", &Component::Update);
    }
}

void World::LateUpdateAll()
{
    for (size_t i = 0, count = _live.size(); i < count; ++i) {
        Component* component = _live[i];
        if (component && component->_started)
            Deliver(component, "LateUpdate", &Component::LateUpdate);
    }
}

// Unlike the update passes, this does not wait for Start: a component that is enabled but not yet
// started is told too.
void World::BroadcastFocus(bool focused)
{
    for (size_t i = 0, count = _live.size(); i < count; ++i)
        if (Component* component = _live[i])
            Deliver(component, "OnApplicationFocus", &Component::OnApplicationFocus, focused);
}

void World::BroadcastPause(bool paused)
{
    for (size_t i = 0, count = _live.size(); i < count; ++i)
        if (Component* component = _live[i])
            Deliver(component, "OnApplicationPause", &Component::OnApplicationPause, paused);
}

// Disabled components are visited as well, as long as they have received Awake.
void World::ForEachAwoken(GameObject* object, const std::function<void(Component*)>& visit)
{
    for (auto& component : object->_components)
        if (component && component->_awoken && !component->_destroyed)
            visit(component.get());
    for (auto& child : object->_children)
        ForEachAwoken(child.get(), visit);
}

void World::BroadcastQuit()
{
    // Every component live when the notice begins receives it, also one whose object an
    // earlier receiver destroys (as a StaticInstance does): its memory stays until the frame ends.
    std::vector<Component*> receivers;
    for (GameObject* root : Roots())
        ForEachAwoken(root, [&receivers](Component* component) { receivers.push_back(component); });
    for (Component* component : receivers)
        Deliver(component, "OnApplicationQuit", &Component::OnApplicationQuit);
}

void World::DestroyAll()
{
    // OnDestroy may create objects (a manager read during shutdown); a few rounds clear those too.
    for (int round = 0; round < 8; ++round) {
        auto roots = Roots();
        // Graveyards count too, since an object destroyed earlier in the frame still awaits its
        // OnDestroy and its release.
        if (roots.empty() && _deadObjects.empty() && _deadComponents.empty())
            break;
        for (GameObject* root : roots)
            Destroy(root);
        EndOfFrame();
    }
    // The queue holds plain pointers to objects that may just have been freed.
    _deferred.clear();
    _deferring = false;
}

void World::FlushDeferred(size_t from)
{
    const bool wasFlushing = std::exchange(_flushing, true);
    // Hooks may lengthen the queue during the walk, so it goes by index and reads the size each
    // time.
    for (size_t i = from; i < _deferred.size(); ++i) {
        GameObject* object = _deferred[i];
        if (!object->_destroyed)
            SyncTree(object);
    }
    // A hook may have emptied the queue, as DestroyAll does; without the minimum, resize would
    // then pad it with null entries.
    _deferred.resize(std::min(from, _deferred.size()));
    _flushing = wasFlushing;
}

BuildScope::BuildScope()
{
    auto& world = World::Get();
    // Marks where this scope's entries begin. If 3 objects are already queued and the scope adds
    // 2, the flush handles entries 3 and 4 and cuts the queue back to 3.
    _start = world.DeferredCount();
    _wasDeferring = world.SetDeferring(true);
}

BuildScope::~BuildScope()
{
    auto& world = World::Get();
    // Deferral must be off before the flush, or Sync would queue the same objects again. A nested
    // scope restores it to on and leaves its entries to the outer one.
    world.SetDeferring(_wasDeferring);
    if (!_wasDeferring)
        world.FlushDeferred(_start);
}

// Suspends deferral for its lifetime only; objects already queued stay queued.
ImmediateActivation::ImmediateActivation() : _wasDeferring(World::Get().SetDeferring(false)) {}

ImmediateActivation::~ImmediateActivation() { World::Get().SetDeferring(_wasDeferring); }

}
