/*
 * Drives small object trees through the component life cycle and compares the exact order of hooks
 * with an expected list. Recorder components append to one shared journal, tests advance frame by
 * frame, and Take() hands back the entries so far and empties the journal, so a check sees just
 * what happened since the last Take(). A scenario table covers one object with one Recorder; the
 * separate tests cover trees, spawning and destroying inside a frame, throwing hooks and build
 * scopes.
 */
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Steps the clock without the fixture, because the table's lambdas are built at namespace scope
// and are not fixture members.
void Frames(int count) { engine::ManualClock().Step(count); }

using testing::ElementsAre;
using testing::IsEmpty;

// One list for all Recorders, so the order between different objects can be compared too. It
// outlives a test, which is why SetUp() clears it.
std::vector<std::string> journal;

// Writes "<label>.<moment>" for every moment it receives.
class Recorder : public engine::Component {
public:
    // The default label is what makes the entries in the scenario table start with "c.".
    explicit Recorder(std::string label = "c") : _label(std::move(label)) {}
    // Runs after "Update" is noted, so whatever the callback causes lands behind that entry in the
    // journal.
    std::function<void()> onUpdate;
    std::function<void()> onAwake;

protected:
    void Awake() override
    {
        Note("Awake");
        if (onAwake)
            onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }

private:
    void Note(const char* moment) { journal.push_back(_label + "." + moment); }
    std::string _label;
};

class LifecycleTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        journal.clear();
    }
    // The exchange leaves an empty journal behind; a second call with nothing in between returns
    // an empty list.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// Each scenario acts on one object carrying one Recorder, then the journal is compared.
struct Scenario {
    // Also used as the generated test's name, so it must be unique in the table and hold only
    // characters that googletest accepts there.
    const char* name;
    std::function<void(engine::GameObject*, Recorder*, LifecycleTest&)> act;
    // The object is deactivated before the Recorder is added, so setup does not awake the
    // component.
    bool startInactive;
    // Disabling comes after the component was added: on an active object it has then already been
    // awoken, on an inactive one it has not.
    bool startDisabled;
    std::vector<std::string> expected;
};

// googletest finds this by argument lookup and prints the scenario's name in place of the raw
// bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class LifecycleOrder : public LifecycleTest, public testing::WithParamInterface<Scenario> {};

TEST_P(LifecycleOrder, MomentsArriveInTheEngineOrder)
{
    const auto& scenario = GetParam();
    auto* object = engine::GameObject::Create("obj");
    object->SetActive(!scenario.startInactive);
    auto* recorder = object->AddComponent<Recorder>();
    if (scenario.startDisabled) {
        Take();
        recorder->SetEnabled(false);
    }
    // Drops what setup itself caused, such as c.Awake and c.OnEnable on an active object, so the
    // expected lists begin with the act.
    Take();
    scenario.act(object, recorder, *this);
    EXPECT_EQ(Take(), scenario.expected);
}

// The two flags in a row are startInactive, then startDisabled. Awake depends on the object being
// active, while OnEnable and Start also need the component enabled. In StartPostponedWhileDisabled
// two frames therefore pass without an entry, then SetEnabled(true) gives c.OnEnable at once and
// c.Start comes with the next frame. Start is not repeated after a reactivation. OnDestroy and the
// quit hook reach disabled components, but not ones that were never awoken.
const Scenario scenarios[] = {
    { "FirstFrame", [](auto*, auto*, auto&) { Frames(1); }, false, false,
        { "c.Start", "c.Update", "c.LateUpdate" } },
    { "StartOnlyOnce", [](auto*, auto*, auto&) { Frames(2); }, false, false,
        { "c.Start", "c.Update", "c.LateUpdate", "c.Update", "c.LateUpdate" } },
    { "InactiveObjectGetsNothing", [](auto*, auto*, auto&) { Frames(2); }, true, false, {} },
    { "AwakeAndEnableOnFirstActivation", [](auto* o, auto*, auto&) { o->SetActive(true); Frames(1); }, true, false,
        { "c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate" } },
    { "DisabledComponentIsAwokenWithItsObject", [](auto* o, auto*, auto&) { o->SetActive(true); Frames(1); }, true, true,
        { "c.Awake" } },
    { "StartPostponedWhileDisabled", [](auto*, auto* c, auto&) { Frames(2); c->SetEnabled(true); Frames(1); }, false, true,
        { "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate" } },
    { "DisabledBeforeStartThenEnabled", [](auto*, auto* c, auto&) { c->SetEnabled(false); c->SetEnabled(true); Frames(1); }, false, false,
        { "c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate" } },
    { "ReactivationEnablesWithoutAwakeOrStart", [](auto* o, auto*, auto&) { Frames(1); o->SetActive(false); o->SetActive(true); Frames(1); }, false, false,
        { "c.Start", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate" } },
    { "DestroyDisablesNowAndDestroysAtFrameEnd", [](auto* o, auto*, auto&) { engine::Destroy(o); journal.push_back("-"); Frames(1); }, false, false,
        { "c.OnDisable", "-", "c.OnDestroy" } },
    { "DestroyedComponentAlone", [](auto*, auto* c, auto&) { engine::Destroy(c); Frames(1); }, false, false,
        { "c.OnDisable", "c.OnDestroy" } },
    { "NeverAwokenIsDestroyedSilently", [](auto* o, auto*, auto&) { engine::Destroy(o); Frames(1); }, true, false, {} },
    { "DisabledComponentDestroyed", [](auto* o, auto*, auto&) { engine::Destroy(o); Frames(1); }, false, true,
        { "c.OnDestroy" } },
    { "QuitReachesDisabledComponents", [](auto*, auto*, auto&) { engine::Application::Quit(); }, false, true,
        { "c.OnApplicationQuit" } },
    { "QuitSkipsNeverAwoken", [](auto*, auto*, auto&) { engine::Application::Quit(); }, true, false, {} },
    { "FocusAndPauseOnChange", [](auto*, auto*, auto&) {
        // The repeated SetFocus(false) changes nothing, so these four calls leave three entries.
        engine::Application::SetFocus(false); engine::Application::SetFocus(false);
        engine::Application::SetPaused(true); engine::Application::SetFocus(true); }, false, false,
        { "c.Focus(false)", "c.Pause(true)", "c.Focus(true)" } },
};

INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, testing::ValuesIn(scenarios),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ComponentAddedToActiveObjectIsAwokenAtOnce)
{
    auto* object = engine::GameObject::Create("obj");
    object->AddComponent<Recorder>("a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButNotInactiveOnes)
{
    auto* parent = engine::GameObject::Create("parent");
    auto* child = engine::GameObject::Create("child", parent);
    auto* hidden = engine::GameObject::Create("hidden", parent);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    // Deactivated before its Recorder is added, so "h" is never awoken and must not show up when
    // the parent toggles.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("h");
    Take();

    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The object's own flag survives the parent's deactivation. That is how reactivating the
    // parent brings back the child but leaves "hidden" inactive.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
    EXPECT_FALSE(hidden->ActiveInHierarchy());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame)
{
    auto* object = engine::GameObject::Create("spawner");
    auto* spawner = object->AddComponent<Recorder>("s");
    spawner->onUpdate = [spawner] {
        // Clears itself so that the second frame does not spawn another object.
        spawner->onUpdate = nullptr;
        engine::GameObject::Create("late")->AddComponent<Recorder>("n");
    };
    Step(2);
    // Awake and OnEnable of "n" run inside the spawner's Update, yet "n" gets no LateUpdate in
    // that frame. In the second frame n.Start comes before s.Update, since pending starts run
    // ahead of the updates.
    EXPECT_THAT(Take(), ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable",
                            "s.LateUpdate", "n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringTheWalkIsSafeAndDeferred)
{
    auto* first = engine::GameObject::Create("first");
    auto* second = engine::GameObject::Create("second");
    auto* killer = first->AddComponent<Recorder>("k");
    auto* victim = second->AddComponent<Recorder>("v");
    engine::Handle<Recorder> victimHandle = victim;
    engine::Handle<engine::GameObject> secondHandle = second;
    killer->onUpdate = [&] {
        engine::Destroy(second);
        // Destroyed at once as far as anyone can tell; memory stays until the frame ends.
        EXPECT_FALSE(victimHandle);
        EXPECT_FALSE(secondHandle);
        EXPECT_TRUE(second->IsDestroyed());
        EXPECT_FALSE(second->ActiveInHierarchy());
        // Lookup by name skips the object from the moment of the Destroy call, not from the
        // frame's end.
        EXPECT_TRUE(engine::SceneManager::FindObject("second") == nullptr);
        killer->onUpdate = nullptr;
    };
    Step(1);
    // No v.Update: the victim came later in the same walk and was skipped. v.OnDisable follows
    // within k.Update, while v.OnDestroy waits until after the late updates.
    EXPECT_THAT(Take(), ElementsAre("k.Awake", "k.OnEnable", "v.Awake", "v.OnEnable", "k.Start", "v.Start",
                            "k.Update", "v.OnDisable", "k.LateUpdate", "v.OnDestroy"));
    EXPECT_EQ(victimHandle.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyedComponentIsNoLongerFound)
{
    auto* object = engine::GameObject::Create("obj");
    auto* recorder = object->AddComponent<Recorder>();
    engine::Destroy(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    // The count drops before the frame ends, although the removal itself is deferred.
    EXPECT_EQ(object->ComponentCount(), 0u);
    Step(1);
    object->AddComponent<Recorder>("again");
    EXPECT_NE(object->GetComponent<Recorder>(), nullptr);
}

// Fails in two hooks. The counter goes up before the throw, so it counts calls and not successes.
class Thrower : public engine::Component {
public:
    int updates { 0 };

protected:
    void Awake() override { throw std::runtime_error("awake failed"); }
    void Update() override
    {
        ++updates;
        throw std::runtime_error("update failed");
    }
};

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn)
{
    auto* bad = engine::GameObject::Create("bad")->AddComponent<Thrower>();
    engine::GameObject::Create("good")->AddComponent<Recorder>("g");
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "Thrower.Awake on 'bad': awake failed"));
    Take();
    Step(2);
    // Neither the failed Awake nor the first failed Update takes the component out of the loop.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "Thrower.Update on 'bad': update failed"));
    EXPECT_THAT(Take(), ElementsAre("g.Start", "g.Update", "g.LateUpdate", "g.Update", "g.LateUpdate"));
}

TEST_F(LifecycleTest, BuildScopeAwakesWhenTheTreeIsComplete)
{
    Recorder* first = nullptr;
    engine::GameObject* found = nullptr;
    {
        engine::BuildScope scope;
        auto* root = engine::GameObject::Create("root");
        first = root->AddComponent<Recorder>("r");
        // Find() would give null if Awake ran inside AddComponent, as the child does not exist
        // yet. The callback itself is also set after that call, so it runs only because the scope
        // holds Awake back.
        first->onAwake = [&found, root] { found = root->Find("child"); };
        engine::GameObject::Create("child", root)->AddComponent<Recorder>("c");
        EXPECT_THAT(journal, IsEmpty());
    }
    // Awake and OnEnable run as a pair for each component, parent first; it is not all Awakes
    // followed by all OnEnables.
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"));
    EXPECT_NE(found, nullptr);
}

TEST_F(LifecycleTest, ImmediateActivationInsideABuildScope)
{
    engine::BuildScope scope;
    engine::GameObject::Create("deferred")->AddComponent<Recorder>("d");
    {
        engine::ImmediateActivation immediate;
        engine::GameObject::Create("now")->AddComponent<Recorder>("n");
    }
    // The outer scope is still open here, so "d" has no entry yet; only the object made under the
    // inner guard was activated.
    EXPECT_THAT(Take(), ElementsAre("n.Awake", "n.OnEnable"));
}

}
