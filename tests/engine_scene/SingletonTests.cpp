/*
 * Exercises two singleton schemes for components: GenericSingletonClass, whose duplicates mark
 * themselves destroyed on waking, and Orv::Singleton, which finds, makes or asks MakeInstance for
 * its instance. The classes in Orv::Test differ mainly in the shape of MakeInstance, so each
 * steers Instance() down a different path. Tests work in a fresh TestWorld and step a frame where
 * they need to see a deferred destruction carried out.
 */
#include <gtest/gtest.h>

#include "engine/scene/GenericSingletonClass.h"
#include "engine/scene/Singleton.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using test_support::TestWorld;

// Singleton types are global, like the game's.
class LevelKeeper : public GenericSingletonClass<LevelKeeper> {
public:
    int woke = 0;

protected:
    void Awake() override {
        GenericSingletonClass::Awake();
        // The base Awake has to run first, because it is what marks a duplicate. Returning here
        // keeps a duplicate's woke at 0, so own start-up work belongs below this line.
        if (isDestroyed) return;
        ++woke;
    }
};

namespace Orv::Test {

// No MakeInstance: a new object is made.
class Plain : public Orv::Singleton<Plain> {};

// MakeInstance builds the instance on an object of its own choosing.
class Made : public Orv::Singleton<Made> {
public:
    static Made* MakeInstance() {
        ++calls;
        return SceneObject::Create("MadeByFactory")->AddComponent<Made>();
    }
    // Static, so it outlives a TestWorld; a test that checks it must set it back to 0 first.
    static inline int calls = 0;
};

// MakeInstance answers nothing: there is no instance.
class Refused : public Orv::Singleton<Refused> {
public:
    // A null of the right type is a final answer and no fallback object is made, unlike the
    // mismatched return type in Confused.
    static Refused* MakeInstance() { return nullptr; }
};

// MakeInstance answers something that is not a Refused... a transform: falls through.
class Confused : public Orv::Singleton<Confused> {
public:
    // The decoy object is really created before its transform is turned down as an instance, so it
    // stays behind in the scene.
    static Component* MakeInstance() { return SceneObject::Create("Decoy")->transform(); }
};

// A MakeInstance that needs an object to be called on: falls through.
class Unbound : public Orv::Singleton<Unbound> {
public:
    Unbound* MakeInstance() { return this; }
};

// A handle works like a pointer.
class Handled : public Orv::Singleton<Handled> {
public:
    static Ref<Handled> MakeInstance() { return SceneObject::Create("Handle")->AddComponent<Handled>(); }
};

}  // namespace Orv::Test

using namespace Orv::Test;

TEST(GenericSingletonClass, TheFirstToWakeIsTheInstanceAndADuplicateDestroysItself) {
    TestWorld world;
    auto* first = world.CreateWith<LevelKeeper>("First");
    auto* second = world.CreateWith<LevelKeeper>("Second");
    // Taken before the frame is stepped: the raw pointer second must not be used once its object
    // is gone, while the Ref then simply tests false.
    Ref<SceneObject> secondObject = second->gameObject();

    EXPECT_EQ(LevelKeeper::Instance(), first);
    EXPECT_FALSE(first->isDestroyed);
    EXPECT_TRUE(second->isDestroyed);
    EXPECT_EQ(second->woke, 0) << "the duplicate does nothing more";
    EXPECT_TRUE(secondObject) << "gone at the end of the frame";
    world.StepFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(first->gameObject()->scene()->isPersistent()) << "dontDestroyOnLoad is on by default";
}

TEST(GenericSingletonClass, ASceneInstanceWithoutDontDestroyOnLoadDiesWithItsScene) {
    TestWorld world;
    SceneManager::RegisterScene("Kitchen", [](Scene& scene) {
        // The flag is cleared only after AddComponent returns. The check below that the keeper
        // still sits in Kitchen shows that this is early enough.
        scene.CreateObject("Keeper")->AddComponent<LevelKeeper>()->dontDestroyOnLoad = false;
    });
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Kitchen");
    Ref<LevelKeeper> keeper = LevelKeeper::Instance();
    EXPECT_EQ(keeper->gameObject()->scene()->name(), "Kitchen");
    SceneManager::LoadScene("Empty");
    EXPECT_FALSE(keeper);

    // Reloading the kitchen gives a fresh instance, not a duplicate of the dead one.
    SceneManager::LoadScene("Kitchen");
    EXPECT_FALSE(LevelKeeper::Instance()->isDestroyed);
    // A value of 1 shows that a new keeper ran its full Awake; one taken for a duplicate would
    // have stopped at 0.
    EXPECT_EQ(LevelKeeper::Instance()->woke, 1);
}

TEST(GenericSingletonClass, InstanceFindsAnInactiveOneOrMakesANewObject) {
    {
        TestWorld world;
        SceneObject* hidden = world.CreateObject("Hidden");
        hidden->SetActive(false);
        auto* keeper = hidden->AddComponent<LevelKeeper>();
        // The object is inactive, so the keeper has not woken yet and the lookup itself has to
        // find it.
        EXPECT_EQ(LevelKeeper::Instance(), keeper);
        // When it wakes it finds itself cached and stays.
        hidden->SetActive(true);
        EXPECT_FALSE(keeper->isDestroyed);
    }
    {
        // A second world is needed so that the keeper of the first block cannot be found here.
        TestWorld world;
        LevelKeeper* made = LevelKeeper::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->gameObject()->name(), "LevelKeeper");
        // Instance() returns an object that has already woken, so callers can use it at once.
        EXPECT_EQ(made->woke, 1);
        EXPECT_EQ(LevelKeeper::Instance(), made);
    }
}

TEST(OrvSingleton, InstanceFollowsMakeInstanceOrFallsThrough) {
    TestWorld world;
    Made::calls = 0;
    Made* made = Made::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "MadeByFactory");
    EXPECT_EQ(Made::Instance(), made);
    EXPECT_EQ(Made::calls, 1) << "cached after the first call";

    EXPECT_EQ(Refused::Instance(), nullptr) << "nothing stays nothing";
    // Confirms that the null above did not come with a stray Refused left in the scene.
    EXPECT_EQ(FindFirstObjectByType<Refused>(), nullptr);

    struct Case {
        const char* what;
        Component* instance;
        const char* expectedName;
    };
    // The whole list is built before the loop body runs, so all four Instance() calls happen
    // first, in the order written. The expected object name tells which path was taken: the type's
    // name for a fallback, "Handle" for the factory.
    for (const auto& c : std::vector<Case>{
             {"no MakeInstance", Plain::Instance(), "Plain"},
             {"not a T", Confused::Instance(), "Confused"},
             {"not static", Unbound::Instance(), "Unbound"},
             {"a handle", Handled::Instance(), "Handle"},
         }) {
        ASSERT_NE(c.instance, nullptr) << c.what;
        EXPECT_EQ(c.instance->gameObject()->name(), c.expectedName) << c.what;
    }
    EXPECT_NE(SceneObject::Find("Decoy"), nullptr) << "the decoy was made but is not the instance";
}

TEST(OrvSingleton, AnExistingOneIsFoundAndAWakingDuplicateDestroysItsObject) {
    TestWorld world;
    auto* existing = world.CreateWith<Plain>("Existing");
    // This call caches the existing one, and that makes the next Plain a duplicate. Without it
    // both would live on, as the next test shows.
    EXPECT_EQ(Plain::Instance(), existing);
    Ref<SceneObject> duplicate = world.CreateWith<Plain>("Duplicate")->gameObject();
    world.StepFrames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Plain::Instance(), existing);
}

TEST(OrvSingleton, AWakingOneNeverRegistersItself) {
    TestWorld world;
    // Nothing is cached yet, so neither destroys itself; the lookup then takes the first found.
    auto* a = world.CreateWith<Plain>("A");
    auto* b = world.CreateWith<Plain>("B");
    world.StepFrames(1);
    EXPECT_TRUE(a->IsAlive());
    EXPECT_TRUE(b->IsAlive());
    Destroy(a->gameObject());
    // No frame has been stepped since Destroy, so A is still waiting to be removed when the lookup
    // has to pass over it.
    EXPECT_EQ(Plain::Instance(), b) << "a dying one is not found";
}
