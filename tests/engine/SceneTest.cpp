/*
 * Covers the life of scenes from loading to shutdown: which objects outlive a load, which ones
 * searches find, and how templates and sprites are made and cached by path. Scene builders and
 * sprite makers are passed in as functions, and the tests watch when they run and what a throw
 * leaves behind. Destruction is seen through a component that writes its owner's name to a static
 * list, which is emptied before each test.
 */
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using engine::GameObject;
using engine::SceneManager;

class Probe : public engine::Component {
public:
    // Static because the components are already gone when a test reads the names.
    static inline std::vector<std::string> destroyed;

protected:
    void OnDestroy() override { destroyed.push_back(Owner()->Name()); }
};

class SceneTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Cleared after the base set-up, so names recorded up to that point cannot reach the test.
        Probe::destroyed.clear();
    }
};

TEST_F(SceneTest, LoadingASceneKeepsOnlyTheSurvivors)
{
    SceneManager::LoadScene("First", [] {
        GameObject::Create("local")->AddComponent<Probe>();
        auto* kept = GameObject::Create("kept");
        kept->AddComponent<Probe>();
        // Marks the child only, yet the whole tree has to survive: the check below finds the mark
        // on the parent.
        engine::DontDestroyOnLoad(GameObject::Create("child", kept));
    });
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    EXPECT_TRUE(SceneManager::FindObject("kept")->SurvivesSceneLoad());

    SceneManager::LoadScene("Second", [] { GameObject::Create("fresh"); });
    // Read without a step in between, so the load itself must have destroyed the old scene's
    // objects. "kept" has a probe too and would show up here if it had gone.
    EXPECT_THAT(Probe::destroyed, testing::ElementsAre("local"));
    EXPECT_EQ(SceneManager::FindObject("local"), nullptr);
    EXPECT_NE(SceneManager::FindObject("kept"), nullptr);
    EXPECT_NE(SceneManager::FindObject("child"), nullptr);
    EXPECT_NE(SceneManager::FindObject("fresh"), nullptr);
    // Runs a frame over survivors and new objects together.
    Step(1);
}

TEST_F(SceneTest, FindObjectOfTypeSearchesActiveObjectsOnly)
{
    auto* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);
    EXPECT_EQ(SceneManager::FindObjectOfType<Probe>(), nullptr);

    auto* parent = GameObject::Create("parent");
    auto* disabled = GameObject::Create("disabled", parent)->AddComponent<Probe>();
    // Disabling the component does not hide it from the search; only an inactive object does.
    disabled->SetEnabled(false);
    EXPECT_EQ(SceneManager::FindObjectOfType<Probe>(), disabled);

    auto* survivor = GameObject::Create("survivor");
    engine::DontDestroyOnLoad(survivor);
    survivor->AddComponent<Probe>();
    // A null builder is accepted and leaves the new scene empty, so the survivor's probe is the
    // one left out of three.
    SceneManager::LoadScene("Next", nullptr);
    EXPECT_EQ(SceneManager::FindObjectOfType<Probe>(), survivor->GetComponent<Probe>());
    EXPECT_EQ(SceneManager::FindObjectsOfType<Probe>().size(), 1u);
}

// The exception must not leave LoadScene. It is logged with the scene's name, and objects made
// before the throw stay.
TEST_F(SceneTest, SceneBuilderThatThrowsIsLoggedAndKeepsWhatItBuilt)
{
    SceneManager::LoadScene("Broken", [] {
        GameObject::Create("made");
        throw std::runtime_error("no more");
    });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "Building scene 'Broken': no more"));
    EXPECT_NE(SceneManager::FindObject("made"), nullptr);
}

TEST_F(SceneTest, TemplatesAreBuiltByPath)
{
    // The builder knows nothing of its future parent; Instantiate places the returned root under
    // the one it is given.
    engine::Resources::RegisterTemplate("Panel", [] {
        auto* root = GameObject::Create("Panel");
        GameObject::Create("Body", root)->AddComponent<Probe>();
        return root;
    });
    auto* parent = GameObject::Create("parent");
    auto* panel = engine::Resources::Instantiate("Panel", parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), parent);
    EXPECT_NE(parent->Find("Panel/Body"), nullptr);
}

TEST_F(SceneTest, MissingResourcesAreLoggedAndReadNull)
{
    EXPECT_EQ(engine::Resources::Instantiate("Nowhere"), nullptr);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "no template at 'Nowhere'"));
    EXPECT_EQ(engine::Resources::LoadSprite("Avatars/none"), nullptr);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "no sprite at 'Avatars/none'"));

    // The second field is the path that loads look up; the name is separate and need not match it.
    engine::Resources::RegisterSprite({ "avatar_1", "Avatars/avatar_1", 128, 128 });
    auto sprite = engine::Resources::LoadSprite("Avatars/avatar_1");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "avatar_1");
    EXPECT_EQ(sprite->width, 128);
}

// A sprite maker draws its picture once, on the first load of its path or its folder; a
// sprite registered at that path afterwards wins, and a maker that throws is logged.
TEST_F(SceneTest, SpriteMakersDrawOnTheFirstLoadOnly)
{
    int drawn = 0;
    // Returns a maker that counts its runs. The name is captured by value because the parameter is
    // gone by the time the maker is called.
    auto maker = [&drawn](const char* name) {
        return [&drawn, name] {
            ++drawn;
            return engine::Sprite { name, "", 64, 32 };
        };
    };
    engine::Resources::RegisterSpriteMaker("Cards/a", maker("a"));
    engine::Resources::RegisterSpriteMaker("Cards/b", maker("b"));
    engine::Resources::RegisterSpriteMaker("Chips/c", maker("c"));
    EXPECT_EQ(drawn, 0);
    auto a = engine::Resources::LoadSprite("Cards/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->path, "Cards/a");
    // The same pointer comes back, so the sprite was cached and not drawn again.
    EXPECT_EQ(engine::Resources::LoadSprite("Cards/a"), a);
    EXPECT_EQ(drawn, 1);
    // Loading the folder takes "a" from the cache and draws only "b", so the count goes from 1 to
    // 2. The maker under "Chips" is not touched.
    EXPECT_EQ(engine::Resources::LoadAllSprites("Cards").size(), 2u);
    EXPECT_EQ(drawn, 2);

    // Registered before its maker ever ran, so that maker is never called and the count stays at
    // 2.
    engine::Resources::RegisterSprite({ "given", "Chips/c", 8, 8 });
    EXPECT_EQ(engine::Resources::LoadSprite("Chips/c")->name, "given");
    EXPECT_EQ(drawn, 2);
    // The return type must be written out, since a body that only throws would be deduced as void.
    engine::Resources::RegisterSpriteMaker("Chips/broken", []() -> engine::Sprite { throw std::runtime_error("no paint"); });
    EXPECT_EQ(engine::Resources::LoadSprite("Chips/broken"), nullptr);
    EXPECT_TRUE(Console().ContainsText("Drawing sprite 'Chips/broken'"));
}

TEST_F(SceneTest, FrameStepsAdvanceGameAndRealTime)
{
    // Scales game time only: 60 frames of 1/60 s give 1 s of real time and 0.5 s of game time. The
    // tolerance covers the rounding of the sums.
    engine::Time::SetTimeScale(0.5);
    Step(60);
    EXPECT_NEAR(engine::Time::RealTime(), 1.0, 1e-9);
    EXPECT_NEAR(engine::Time::GameTime(), 0.5, 1e-9);
    EXPECT_EQ(engine::Time::FrameCount(), 60);
}

TEST_F(SceneTest, QuitMarksTheApplicationAndShutdownDestroysEverything)
{
    GameObject::Create("a")->AddComponent<Probe>();
    engine::DontDestroyOnLoad(GameObject::Create("b"));
    GameObject::Create("b2", SceneManager::FindObject("b"))->AddComponent<Probe>();
    engine::Application::Quit();
    EXPECT_TRUE(engine::Application::IsQuitting());
    engine::Application::Shutdown();
    EXPECT_TRUE(SceneManager::RootObjects().empty());
    // Shutdown also takes objects marked to survive loads, along with their children. The order of
    // destruction is left open.
    EXPECT_THAT(Probe::destroyed, testing::UnorderedElementsAre("a", "b2"));
}

TEST_F(SceneTest, RenderHookRunsAfterEveryFrame)
{
    int frames = 0;
    engine::Application::SetRenderHook([&frames] { ++frames; });
    Step(3);
    EXPECT_EQ(frames, 3);
}

}
