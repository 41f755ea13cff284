/*
 * Builds and rearranges the tree of game objects, searches it by name or tag, and hands
 * destruction over to World. Ownership moves as a unique_ptr between a parent's child list and
 * World's roots, while raw parent pointers lead back up. Activating, reparenting and attaching
 * first bring the tree into its new state, and only then let World sync the components concerned.
 * Marking SceneChanges makes the frame pacer bring the next frame at the frame rate.
 */
#include "engine/GameObject.h"

#include "engine/Debug.h"
#include "engine/SceneChanges.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent)
{
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* created = object.get();
    SceneChanges::Mark();
    if (parent) {
        object->_parent = parent;
        // A child made under a destroyed parent starts out destroyed, and without its token a
        // Handle to it reads empty, though the caller still gets a non-null pointer.
        if (parent->_destroyed) {
            object->_destroyed = true;
            object->_alive.reset();
        }
        parent->_children.push_back(std::move(object));
    } else {
        World::Get().AddRoot(std::move(object), World::Get().ActiveScene());
    }
    return created;
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const
{
    // One inactive or destroyed ancestor is enough to make the whole branch below it inactive.
    for (const GameObject* node = this; node; node = node->_parent)
        if (!node->_activeSelf || node->_destroyed)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    SceneChanges::Mark();
    World::Get().SyncTree(this);
}

bool GameObject::SurvivesSceneLoad() const
{
    // Only the root's scene decides, so a child's answer changes with the tree it is moved into.
    const GameObject* root = this;
    while (root->_parent)
        root = root->_parent;
    return root->_scene == &World::Get().Survivors();
}

void GameObject::SetParent(GameObject* parent)
{
    if (parent == _parent || _destroyed)
        return;
    // A cycle would cut the branch off from its scene and make the walks up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("Cannot parent '" + _name + "' under itself or one of its descendants");
        return;
    }
    if (parent && parent->_destroyed) {
        Debug::LogError("Cannot parent '" + _name + "' under the destroyed object '" + parent->_name + "'");
        return;
    }
    auto& world = World::Get();
    // Read while the object still hangs in its old tree, whose root knows the scene it must stay
    // in when it becomes a root itself.
    Scene* scene = Root()->_scene;
    auto owned = world.Detach(this);
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        world.AddRoot(std::move(owned), scene ? *scene : world.ActiveScene());
    }
    SceneChanges::Mark();
    world.SyncTree(this);
}

GameObject* GameObject::Root()
{
    GameObject* root = this;
    while (root->_parent)
        root = root->_parent;
    return root;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const
{
    for (const GameObject* node = _parent; node; node = node->_parent)
        if (node == ancestor)
            return true;
    return false;
}

GameObject* GameObject::Child(size_t index) const
{
    return index < _children.size() ? _children[index].get() : nullptr;
}

size_t GameObject::SiblingIndex() const
{
    if (_destroyed && !_parent)
        return 0;
    auto& siblings = World::Get().SiblingsOf(const_cast<GameObject*>(this));
    auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    return static_cast<size_t>(found - siblings.begin());
}

void GameObject::SetSiblingIndex(size_t index)
{
    if (_destroyed && !_parent)
        return;
    auto& siblings = World::Get().SiblingsOf(this);
    size_t current = SiblingIndex();
    // An index past the end means the last place; the list must hold this object, or the
    // subtraction would wrap.
    index = std::min(index, siblings.size() - 1);
    if (index != current)
        SceneChanges::Mark();
    // Rotating moves one object and keeps the order of the others: in A B C D, moving D to 1 gives
    // A D B C, and moving A to 2 gives B C A D.
    if (index < current)
        std::rotate(siblings.begin() + index, siblings.begin() + current, siblings.begin() + current + 1);
    else if (index > current)
        std::rotate(siblings.begin() + current, siblings.begin() + current + 1, siblings.begin() + index + 1);
}

void GameObject::SetAsLastSibling()
{
    if (_destroyed && !_parent)
        return;
    SetSiblingIndex(World::Get().SiblingsOf(this).size() - 1);
}

namespace {

GameObject* FindDeep(const GameObject& object, std::string_view name)
{
    // A match below the first child wins over a second child of the same name; the starting object
    // itself is not tested.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (child->Name() == name)
            return child;
        if (auto* found = FindDeep(*child, name))
            return found;
    }
    return nullptr;
}

GameObject* FindDirect(const GameObject& object, std::string_view name)
{
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (object.Child(i)->Name() == name)
            return object.Child(i);
    return nullptr;
}

}

GameObject* GameObject::Find(std::string_view path) const
{
    if (path.find('/') == std::string_view::npos)
        return FindDeep(*this, path);
    const GameObject* node = this;
    // For "a/b" this takes the first child named a, then its child b. It does not go back to try a
    // second a, and "a/" ends at a.
    while (node && !path.empty()) {
        auto slash = path.find('/');
        node = FindDirect(*node, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node == this ? nullptr : node);
}

size_t GameObject::ComponentCount() const
{
    // Skips the empty slots and the destroyed components that may still be in the list.
    return static_cast<size_t>(std::count_if(_components.begin(), _components.end(),
        [](const auto& component) { return component && !component->_destroyed; }));
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* attached = component.get();
    attached->_owner = this;
    if (_destroyed) {
        attached->_destroyed = true;
        attached->_alive.reset();
    }
    _components.push_back(std::move(component));
    // A remembered null would otherwise keep hiding the new component from GetComponent.
    _componentAnswers.clear();
    SceneChanges::Mark();
    // Comes last, once the component has its owner and its slot; on a destroyed object it is never
    // synced.
    if (!_destroyed)
        World::Get().Sync(attached);
}

void Destroy(GameObject* object)
{
    if (object && !object->IsDestroyed())
        World::Get().DestroyObject(object);
}

void Destroy(Component* component)
{
    if (component && !component->IsDestroyed())
        World::Get().DestroyComponent(component);
}

void DontDestroyOnLoad(GameObject* object)
{
    if (!object || object->IsDestroyed())
        return;
    auto& world = World::Get();
    GameObject* root = object->Root();
    // The whole tree moves with its root, and a root already among the survivors keeps its place.
    if (root->SurvivesSceneLoad())
        return;
    world.AddRoot(world.Detach(root), world.Survivors());
}

namespace {

void CollectTagged(GameObject* object, std::string_view tag, std::vector<GameObject*>& found, bool firstOnly)
{
    // An inactive object hides its whole branch, so checking each object's own flag on the way
    // down from the roots is enough. With firstOnly, the first match ends the remaining calls
    // early.
    if (!object->ActiveSelf() || (firstOnly && !found.empty()))
        return;
    if (object->CompareTag(tag))
        found.push_back(object);
    for (size_t i = 0; i < object->ChildCount(); ++i)
        CollectTagged(object->Child(i), tag, found, firstOnly);
}

std::vector<GameObject*> Tagged(std::string_view tag, bool firstOnly)
{
    std::vector<GameObject*> found;
    for (GameObject* root : World::Get().Roots())
        CollectTagged(root, tag, found, firstOnly);
    return found;
}

}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    auto found = Tagged(tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) { return Tagged(tag, false); }

}
