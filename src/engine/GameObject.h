#pragma once

#include "engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

struct Scene;

// A node of the scene tree. Objects are made only through Create and owned by their
// parent, or by their scene when they are roots. Destroy removes an object from the
// tree at once and frees it at the end of the frame.
class GameObject final {
public:
    // A new active object, the last child of parent, or a root of the active scene.
    static GameObject* Create(std::string name = "New Game Object", GameObject* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    bool SurvivesSceneLoad() const;

    GameObject* Parent() const { return _parent; }
    // Moves this object under parent (last child), or to the roots of its scene when null.
    // Refused with a logged error when parent is this object or one of its descendants.
    void SetParent(GameObject* parent);
    GameObject* Root();
    bool IsChildOf(const GameObject* ancestor) const;

    size_t ChildCount() const { return _children.size(); }
    GameObject* Child(size_t index) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // The first active object with the tag in the loaded scene, then among the survivors
    // of scene loads (depth first), or null; and every such object.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // "name" searches every descendant depth first; "a/b/c" follows direct children.
    // Inactive objects are found too.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* added = component.get();
        Attach(std::move(component));
        return added;
    }

    // The component queries see disabled components; they never return destroyed ones.
    // Answers are remembered per type until a component comes or goes: layout and drawing
    // ask the same objects for the same components many times a frame.
    template <class T> T* GetComponent() const
    {
        const std::type_info* type = &typeid(T);
        for (const auto& [asked, answer] : _componentAnswers)
            if (asked == type)
                return static_cast<T*>(answer);
        T* found = nullptr;
        for (const auto& component : _components)
            if (component && !component->_destroyed)
                if ((found = dynamic_cast<T*>(component.get())))
                    break;
        _componentAnswers.emplace_back(type, found);
        return found;
    }

    // Most objects hold none of the asked type: the remembered answer of GetComponent
    // says so without a cast per component.
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        if (GetComponent<T>())
            CollectComponents(found, false, true);
        return found;
    }

    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        return FindInChildren<T>(includeInactive);
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        if (includeInactive || ActiveInHierarchy())
            CollectComponents(found, true, includeInactive);
        return found;
    }

    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* node = this; node; node = node->_parent)
            if (includeInactive || node->ActiveInHierarchy())
                if (auto* match = node->GetComponent<T>())
                    return match;
        return nullptr;
    }

    size_t ComponentCount() const;

    // Shared by every Handle to this object; expires when it is destroyed.
    std::weak_ptr<void> AliveToken() const { return _alive; }

private:
    friend class World;
    explicit GameObject(std::string name) : _name(std::move(name)) {}

    void Attach(std::unique_ptr<Component> component);

    template <class T> T* FindInChildren(bool includeInactive) const
    {
        if (auto* match = GetComponent<T>())
            return match;
        for (const auto& child : _children)
            if (includeInactive || child->_activeSelf)
                if (auto* match = child->FindInChildren<T>(includeInactive))
                    return match;
        return nullptr;
    }

    template <class T> void CollectComponents(std::vector<T*>& found, bool deep, bool includeInactive) const
    {
        for (const auto& component : _components)
            if (component && !component->_destroyed)
                if (auto* match = dynamic_cast<T*>(component.get()))
                    found.push_back(match);
        if (!deep)
            return;
        for (const auto& child : _children)
            if (includeInactive || child->_activeSelf)
                child->CollectComponents(found, true, includeInactive);
    }

    std::string _name;
    std::string _tag { "Untagged" };
    bool _activeSelf { true };
    bool _destroyed { false };
    bool _hasComponentHoles { false };
    GameObject* _parent { nullptr };
    Scene* _scene { nullptr };
    std::vector<std::unique_ptr<GameObject>> _children;
    // A destroyed component leaves an empty slot until the end of the frame, so a walk
    // over the components by index stays valid while hooks add or destroy components.
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::vector<std::pair<const std::type_info*, void*>> _componentAnswers;
    std::shared_ptr<void> _alive { std::make_shared<char>() };
};

// Destroys an object with its children and components: they read as destroyed and
// inactive at once (OnDisable runs now), OnDestroy runs and memory is freed at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

// Keeps the object's root out of the scene destruction of SceneManager::LoadScene.
void DontDestroyOnLoad(GameObject* object);

template <class T> T* Component::GetComponent() const { return _owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return _owner->GetComponentInParent<T>(includeInactive);
}

}
