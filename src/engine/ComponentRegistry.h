#pragma once

#include <vector>

namespace engine {

class Component;
class GameObject;

// The components of one kind that exist, for passes that would otherwise ask every object
// of every scene whether it holds one. Components add and remove themselves as they are
// made and freed.
class ComponentRegistry final {
public:
    void Add(const Component* component) { _components.push_back(component); }
    void Remove(const Component* component);

    // The owners of the registered components that are active in the hierarchy, each
    // once, in the order a depth-first walk of the scenes meets them.
    std::vector<GameObject*> ActiveOwnersInTreeOrder() const;

private:
    std::vector<const Component*> _components;
};

}
