/*
 * Drives a recording component through activation, its first frame, disabling and destruction, and
 * compares the order in which its hooks ran. Each hook appends its own name to one list shared by
 * the whole namespace, which the fixture empties before each test. A table supplies the action and
 * the full expected list for the order tests; two separate tests cover the initialized flag and a
 * hook that throws.
 */
#include "support/EngineFixture.h"
#include "ui/IStartable.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

namespace {

// Steps the clock without going through a fixture, so the table's lambdas, which belong to none,
// can call it.
void Frames(int count) { engine::ManualClock().Step(count); }

// Lives outside the widget so that its entries can still be read after the widget has been
// destroyed.
std::vector<std::string> hooks;

class Widget final : public qb::IStartable {
public:
    bool throwOnStarted { false };

protected:
    void WhenAwake() override { hooks.push_back("WhenAwake"); }
    void WhenStarted() override
    {
        // Recorded before the throw, so a failing start still leaves its entry in the list.
        hooks.push_back("WhenStarted");
        if (throwOnStarted)
            throw std::runtime_error("widget failed");
    }
    void WhenAddedToScene() override { hooks.push_back("WhenAddedToScene"); }
    void WhenEnabled() override { hooks.push_back("WhenEnabled"); }
    void WhenDisabled() override { hooks.push_back("WhenDisabled"); }
};

class IStartableTest : public qb::test::EngineTest {

protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        hooks.clear();
    }
};

struct Case {
    const char* name;
    std::function<void(engine::GameObject*, Widget*, IStartableTest&)> act;
    std::vector<std::string> expected;
};

// Found by argument-dependent lookup, so it must stay in the namespace of Case; the test library
// uses it to print a parameter.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class IStartableOrder : public IStartableTest, public testing::WithParamInterface<Case> {};

// Every case starts from a widget just added to an active object (so after WhenAwake, WhenEnabled).
TEST_P(IStartableOrder, HooksRunInTheirFixedOrder)
{
    auto* object = engine::GameObject::Create("widget");
    auto* widget = object->AddComponent<Widget>();
    GetParam().act(object, widget, *this);
    EXPECT_EQ(hooks, GetParam().expected);
}

// WhenStarted waits for the first frame, so toggling before it only adds a WhenDisabled and
// WhenEnabled pair. WhenAddedToScene first follows WhenStarted, then comes right after a later
// WhenEnabled: the reactivated object gets it without another frame.
const Case cases[] = {
    { "CreatedActive", [](auto*, auto*, auto&) { Frames(1); },
        { "WhenAwake", "WhenEnabled", "WhenStarted", "WhenAddedToScene" } },
    { "ToggledBeforeStart", [](auto* o, auto*, auto&) { o->SetActive(false); o->SetActive(true); Frames(1); },
        { "WhenAwake", "WhenEnabled", "WhenDisabled", "WhenEnabled", "WhenStarted", "WhenAddedToScene" } },
    { "ReenabledAfterStart", [](auto*, auto* w, auto&) { Frames(1); w->SetEnabled(false); w->SetEnabled(true); Frames(1); },
        { "WhenAwake", "WhenEnabled", "WhenStarted", "WhenAddedToScene", "WhenDisabled", "WhenEnabled", "WhenAddedToScene" } },
    { "ObjectReactivatedAfterStart", [](auto* o, auto*, auto&) { Frames(1); o->SetActive(false); o->SetActive(true); },
        { "WhenAwake", "WhenEnabled", "WhenStarted", "WhenAddedToScene", "WhenDisabled", "WhenEnabled", "WhenAddedToScene" } },
    { "Destroyed", [](auto* o, auto*, auto&) { Frames(1); engine::Destroy(o); Frames(1); },
        { "WhenAwake", "WhenEnabled", "WhenStarted", "WhenAddedToScene", "WhenDisabled" } },
};

INSTANTIATE_TEST_SUITE_P(Table, IStartableOrder, testing::ValuesIn(cases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IStartableTest, IsInitializedFromTheStartMomentOn)
{
    auto* widget = engine::GameObject::Create("widget")->AddComponent<Widget>();
    EXPECT_FALSE(widget->IsInitialized());
    Step(1);
    EXPECT_TRUE(widget->IsInitialized());
}

TEST_F(IStartableTest, AThrowingHookSkipsTheRestOfItsMomentOnly)
{
    auto* object = engine::GameObject::Create("widget");
    object->SetActive(false);
    auto* widget = object->AddComponent<Widget>();
    widget->throwOnStarted = true;
    object->SetActive(true);
    // The second frame would expose a repeated start: WhenStarted is expected once, and
    // WhenAddedToScene, next in the same moment, is dropped.
    Step(2);
    EXPECT_THAT(hooks, testing::ElementsAre("WhenAwake", "WhenEnabled", "WhenStarted"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "Widget.Start on 'widget': widget failed"));
    // Started nonetheless: a later activation refreshes as usual.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_THAT(hooks, testing::ElementsAre("WhenAwake", "WhenEnabled", "WhenStarted", "WhenDisabled", "WhenEnabled", "WhenAddedToScene"));
}

}
