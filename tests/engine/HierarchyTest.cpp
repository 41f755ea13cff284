/*
 * Checks the tree of game objects: the order of children, moving objects between parents, searches
 * by name and by component type, and what destruction does to the objects below and to handles.
 * The tests build small trees and read the results straight after each change, running a frame
 * only where destruction is followed to its end. Whether an object is active matters throughout,
 * as component searches skip inactive objects unless asked to include them.
 */
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using engine::GameObject;

class Marker : public engine::Component {
public:
    // Shared by all markers and kept from one test to the next, so a test that reads it has to set
    // it to 0 first.
    static inline int destroyCount { 0 };

protected:
    void OnDestroy() override { ++destroyCount; }
};

// A second type, so that the queries can be seen to tell components apart.
class Other : public engine::Component {};

class HierarchyTest : public qb::test::EngineTest {};

std::vector<std::string> ChildNames(const GameObject* parent)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        names.push_back(parent->Child(i)->Name());
    return names;
}

TEST_F(HierarchyTest, ChildrenKeepTheirOrderAndSiblingIndexMovesThem)
{
    auto* parent = GameObject::Create("parent");
    auto* a = GameObject::Create("a", parent);
    GameObject::Create("b", parent);
    auto* c = GameObject::Create("c", parent);
    EXPECT_EQ(c->SiblingIndex(), 2u);

    c->SetSiblingIndex(0);
    EXPECT_THAT(ChildNames(parent), testing::ElementsAre("c", "a", "b"));
    a->SetAsLastSibling();
    EXPECT_THAT(ChildNames(parent), testing::ElementsAre("c", "b", "a"));
    // An index past the end means the last place, where this object already is.
    a->SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(parent), testing::ElementsAre("c", "b", "a"));
    // The index is the place after the move: c leaves the front of c, b, a and lands second,
    // giving b, c, a.
    c->SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(parent), testing::ElementsAre("b", "c", "a"));
}

TEST_F(HierarchyTest, SetParentMovesAndRefusesCycles)
{
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    auto* grandchild = GameObject::Create("grandchild", child);

    // The new parent is two levels below the object itself. The move is refused with a logged
    // error and the tree stays as it was.
    root->SetParent(grandchild);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Cannot parent 'root'"));

    grandchild->SetParent(root);
    EXPECT_THAT(ChildNames(root), testing::ElementsAre("child", "grandchild"));
    // A null parent makes the object a root, and its former parent loses it as a child.
    grandchild->SetParent(nullptr);
    EXPECT_EQ(grandchild->Parent(), nullptr);
    EXPECT_EQ(root->ChildCount(), 1u);
}

TEST_F(HierarchyTest, MovingUnderAnInactiveParentDisablesTheSubtree)
{
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* object = GameObject::Create("object");
    auto* marker = object->AddComponent<Marker>();
    object->SetParent(hidden);
    // The marker and its own object were never switched off; the inactive parent alone is enough
    // to disable it.
    EXPECT_FALSE(marker->IsActiveAndEnabled());
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(true), marker);
}

TEST_F(HierarchyTest, FindSearchesDescendantsAndFollowsPaths)
{
    auto* root = GameObject::Create("root");
    auto* panel = GameObject::Create("panel", root);
    auto* button = GameObject::Create("button", panel);
    // Unlike the component searches, Find also returns inactive objects.
    button->SetActive(false);
    EXPECT_EQ(root->Find("button"), button);
    EXPECT_EQ(root->Find("panel/button"), button);
    // A plain name is looked for at any depth, but a path has to run from parent to child. The
    // object searched from is never its own result, as the last check shows.
    EXPECT_EQ(root->Find("button/panel"), nullptr);
    EXPECT_EQ(root->Find("missing"), nullptr);
    EXPECT_EQ(root->Find("root"), nullptr);
}

TEST_F(HierarchyTest, ComponentQueries)
{
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    auto* hidden = GameObject::Create("hidden", root);
    auto* childMarker = child->AddComponent<Marker>();
    auto* hiddenMarker = hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    // A disabled component on an active object is still found; it is the inactive object that
    // hides a component.
    childMarker->SetEnabled(false);
    auto* other = root->AddComponent<Other>();

    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    // Asking for the base class matches a component of any derived type.
    EXPECT_EQ(root->GetComponent<engine::Component>(), other);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), childMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*> { childMarker, hiddenMarker }));
    EXPECT_EQ(childMarker->GetComponentInParent<Other>(), other);
    EXPECT_EQ(hiddenMarker->GetComponentInParent<Other>(), other);
    // The search upwards starts at the component's own object. That object is inactive, so it is
    // skipped unless inactive ones are included, while the active root above it is still reached.
    EXPECT_EQ(hiddenMarker->GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(hiddenMarker->GetComponentInParent<Marker>(true), hiddenMarker);
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
}

TEST_F(HierarchyTest, HandlesReadEmptyOnceTheTargetIsDestroyed)
{
    auto* object = GameObject::Create("obj");
    engine::Handle<Marker> marker = object->AddComponent<Marker>();
    engine::Handle<engine::Component> asBase = marker;
    engine::Handle<GameObject> handle = object;
    EXPECT_TRUE(marker && asBase && handle);
    // Handles to the object, to its component and to the component's base type all read empty at
    // once, before the next frame.
    engine::Destroy(object);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(handle.Get(), nullptr);
    Step(1);
    EXPECT_FALSE(handle);
}

TEST_F(HierarchyTest, DestroyingAParentDestroysItsChildren)
{
    Marker::destroyCount = 0;
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Marker>();
    engine::Handle<GameObject> childHandle = child;
    engine::Destroy(parent);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(engine::SceneManager::RootObjects().empty());
    // The count is read after a frame has run and must be exactly 1: the child's component is told
    // once, though only the parent was destroyed by name.
    Step(1);
    EXPECT_EQ(Marker::destroyCount, 1);
}

}
