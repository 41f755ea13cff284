/*
 * Exercises the three singleton bases on live scene objects. Reading a MonoSingleton finds an
 * active component or creates a surviving object, and after shutdown it yields null. A
 * StaticInstance is set by adding its component and cleared at quit, and a PersistentSingleton
 * keeps its first component and destroys the object of a second. The sample managers differ in
 * what they do on creation and destruction, which lets the tests tell shutdown by destruction from
 * shutdown by the quit notice.
 */
#include "engine/SceneManager.h"
#include "foundation/MonoSingleton.h"
#include "foundation/StaticInstance.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using engine::GameObject;
using engine::SceneManager;

// Declared ahead because StorageManager keeps a pointer to it. StorageManager::Awake is defined
// after the full class, since it calls AudioManager::Instance().
class AudioManager;

class StorageManager final : public qb::MonoSingleton<StorageManager> {
public:
    int awakes { 0 };
    AudioManager* audioSeenInAwake { nullptr };

protected:
    void Awake() override;
};

// Replaces the base's destruction step: only the quit notice shuts its type down.
class AudioManager final : public qb::MonoSingleton<AudioManager> {
protected:
    void OnDestroy() override {}
};

void StorageManager::Awake()
{
    ++awakes;
    audioSeenInAwake = AudioManager::Instance();
}

class FragileManager final : public qb::MonoSingleton<FragileManager> {
public:
    // Static, so the tests can switch it before any instance exists.
    static inline bool fail { true };
    FragileManager()
    {
        if (fail)
            throw std::runtime_error("cannot start");
    }
};

class Dispatcher final : public qb::StaticInstance<Dispatcher> {};

class Navigator final : public qb::PersistentSingleton<Navigator> {};

class SingletonTest : public qb::test::EngineTest {
protected:
    // Looks at root objects alone, so a manager placed under a parent would not be counted.
    static size_t ObjectsNamed(const std::string& name)
    {
        size_t count = 0;
        for (auto* root : SceneManager::RootObjects())
            count += root->Name() == name;
        return count;
    }
};

TEST_F(SingletonTest, FirstReadCreatesOneSurvivingObject)
{
    auto* first = StorageManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(StorageManager::Instance(), first);
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(ObjectsNamed("StorageManager (Singleton)"), 1u);
    EXPECT_TRUE(first->Owner()->SurvivesSceneLoad());

    // A manager's creation step may create another manager.
    EXPECT_EQ(first->audioSeenInAwake, AudioManager::Instance());
    EXPECT_EQ(ObjectsNamed("AudioManager (Singleton)"), 1u);

    SceneManager::LoadScene("Next", nullptr);
    // The object survives the scene load, so the same pointer comes back and no second manager is
    // made.
    EXPECT_EQ(StorageManager::Instance(), first);
}

TEST_F(SingletonTest, ActiveComponentInTheSceneIsFound)
{
    StorageManager* placed = nullptr;
    // The callback fills the new scene, so the component is already in place before the first
    // read.
    SceneManager::LoadScene("First", [&] { placed = GameObject::Create("Managers")->AddComponent<StorageManager>(); });
    EXPECT_EQ(StorageManager::Instance(), placed);
    EXPECT_EQ(ObjectsNamed("StorageManager (Singleton)"), 0u);
}

TEST_F(SingletonTest, InactiveComponentIsNotFound)
{
    auto* hidden = GameObject::Create("Managers");
    hidden->SetActive(false);
    auto* placed = hidden->AddComponent<StorageManager>();
    auto* found = StorageManager::Instance();
    EXPECT_NE(found, placed);
    // The read passes over the hidden component and creates its own object, so two managers exist
    // side by side.
    EXPECT_EQ(ObjectsNamed("StorageManager (Singleton)"), 1u);
}

TEST_F(SingletonTest, AfterTheQuitNoticeReadsAreNullWithAWarningPerType)
{
    ASSERT_NE(StorageManager::Instance(), nullptr);
    engine::Application::Quit();
    // Cleared after the quit, so that the warnings counted below come from the reads alone.
    Console().Clear();

    EXPECT_EQ(StorageManager::Instance(), nullptr);
    EXPECT_EQ(StorageManager::Instance(), nullptr);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning,
        "[Singleton] Instance 'StorageManager' already destroyed. Returning null."));
    // Two reads give two warnings. StorageManager's Awake also created an AudioManager, but nobody
    // reads it after the quit, so its name must not appear.
    EXPECT_EQ(Console().Count(engine::LogLevel::Warning), 2u);
    EXPECT_FALSE(Console().ContainsText("AudioManager' already destroyed"));
}

TEST_F(SingletonTest, TypesWithoutALiveComponentAtQuitStillCreate)
{
    // No AudioManager exists when the quit notice goes out, so its type is never marked as shut
    // down and a read still creates one.
    engine::Application::Quit();
    EXPECT_NE(AudioManager::Instance(), nullptr);
}

TEST_F(SingletonTest, DestructionShutsTheTypeDownUnlessTheManagerReplacesIt)
{
    engine::Destroy(StorageManager::Instance()->Owner());
    Step(1);
    // The inherited destruction step marked the type as shut down, so this read returns null and
    // creates nothing.
    EXPECT_EQ(StorageManager::Instance(), nullptr);

    auto* audio = AudioManager::Instance();
    engine::Destroy(audio->Owner());
    Step(1);
    // AudioManager overrides that step with an empty one, so destroying it leaves the type open
    // and the next read makes a replacement.
    auto* again = AudioManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ObjectsNamed("AudioManager (Singleton)"), 1u);
}

TEST_F(SingletonTest, FailedCreationPassesToTheCallerAndRecordsNothing)
{
    // The flag is static and is left false at the end, so it is set again here for repeated runs
    // in one process.
    FragileManager::fail = true;
    EXPECT_THROW(FragileManager::Instance(), std::runtime_error);
    FragileManager::fail = false;
    // The failed attempt must leave neither a half-made instance nor a shutdown mark, or this read
    // would not succeed.
    EXPECT_NE(FragileManager::Instance(), nullptr);
}

TEST_F(SingletonTest, StaticInstanceIsClearedAndDestroyedAtQuit)
{
    auto* dispatcher = GameObject::Create("Network")->AddComponent<Dispatcher>();
    EXPECT_EQ(Dispatcher::Instance(), dispatcher);
    engine::Application::Quit();
    // Unlike a MonoSingleton without a live component, this base creates nothing on a read.
    EXPECT_EQ(Dispatcher::Instance(), nullptr);
    EXPECT_EQ(SceneManager::FindObject("Network"), nullptr);
}

TEST_F(SingletonTest, SecondPersistentSingletonIsDestroyed)
{
    auto* first = GameObject::Create("Navigator")->AddComponent<Navigator>();
    auto* secondObject = GameObject::Create("Navigator copy");
    secondObject->AddComponent<Navigator>();
    // The whole owning object goes, not just the extra component, and it reads as destroyed before
    // any frame passes.
    EXPECT_TRUE(secondObject->IsDestroyed());
    EXPECT_EQ(Navigator::Instance(), first);
    EXPECT_TRUE(first->Owner()->SurvivesSceneLoad());

    SceneManager::LoadScene("Next", nullptr);
    // Lets the removal of the second object finish; it must not clear the instance that belongs to
    // the first.
    Step(1);
    EXPECT_EQ(Navigator::Instance(), first);
}

}
