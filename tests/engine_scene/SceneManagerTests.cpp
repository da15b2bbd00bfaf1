/*
 * Checks how scenes come, go and are found: replacing and additive loads, loads that fail,
 * asynchronous loads and unloads, lookup by type, and a layout document. The fixture registers two
 * small scenes built by code and a build list, and the tests move time on by stepping the world,
 * so the state before and after a frame can be compared. Recorder components write their callbacks
 * into one shared journal, which shows the order in which objects wake, run and die. Immediate
 * loads act within the call, while asynchronous ones wait in a queue until frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/async/Task.h"
#include "engine/platform/LaterResources.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using scene_test::Recorder;
using test_support::LogRecorder;
using test_support::TestWorld;

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        scene_test::RegisterTestTypes();
        // The journal is static and outlives a test, so entries from an earlier one would spoil
        // the comparisons below.
        Recorder::Journal().clear();
        // Two scenes built by code, each with one named object.
        for (const char* name : {"First", "Second"})
            SceneManager::RegisterScene(name, [name](Scene& scene) {
                // The builder runs later, when the scene is loaded, so it captures the name by
                // value; the pointer stays good because it refers to a string literal. Loading
                // "First" thus yields "FirstObject".
                scene.CreateObject(std::string(name) + "Object")->AddComponent<Recorder>();
            });
        // A scene's position here is its build index: "First" 0, "Second" 1, "Demo" 2. The tests
        // below load by these numbers, so a change of order breaks them.
        SceneManager::SetBuildList({"First", "Second", "Demo"});
    }
    TestWorld world;
};

}  // namespace

TEST_F(Scenes, AdditiveLoadKeepsTheFirstScene) {
    Scene& first = SceneManager::LoadScene("First");
    Ref<SceneObject> firstObject = SceneObject::Find("FirstObject");
    Scene& second = SceneManager::LoadScene("Second", LoadSceneMode::Additive);
    world.StepFrames(1);

    EXPECT_TRUE(firstObject);
    EXPECT_NE(SceneObject::Find("SecondObject"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(&SceneManager::GetActiveScene(), &first) << "an additive load leaves the active scene";
    // The scene was loaded by name, yet it still knows its place in the build list.
    EXPECT_EQ(second.buildIndex(), 1);
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("First");
    // A Ref turns false once its object is destroyed, so it can still be asked after the load; a
    // raw pointer would dangle.
    Ref<SceneObject> firstObject = SceneObject::Find("FirstObject");
    SceneObject* keeper = SceneObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    {
        LogRecorder log;
        // A child cannot outlive its parent's scene on its own, so the request for a nested object
        // is answered with a warning.
        DontDestroyOnLoad(SceneObject::Create("Nested", firstObject->transform()));
        EXPECT_TRUE(log.Contains(LogSeverity::Warning, "\"Nested\" is not a root object"));
    }
    // Drops what "FirstObject" wrote while waking, so that the list below holds the switch of
    // scenes and nothing else.
    Recorder::Journal().clear();

    Scene& second = SceneManager::LoadScene(1);  // "Second" by build index
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"FirstObject.OnDisable", "FirstObject.OnDestroy",
                                                             "SecondObject.Awake", "SecondObject.OnEnable"}))
        << "the old scene goes before the new one wakes";
    EXPECT_FALSE(firstObject) << "destroyed with its scene";
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(&SceneManager::GetActiveScene(), &second);
    EXPECT_EQ(SceneObject::Find("Keeper"), keeper);
    // The keeper now belongs to a persistent scene, which sceneCount() leaves out: the count above
    // is 1 although two scenes hold objects.
    EXPECT_TRUE(keeper->scene()->isPersistent());
}

TEST_F(Scenes, AFailedLoadLeavesTheLoadedScenesAlone) {
    SceneManager::LoadScene("First");
    // This builder fails after it has already made an object, so the load has something half built
    // to throw away.
    SceneManager::RegisterScene("Broken", [](Scene& scene) {
        scene.CreateObject("Half");
        throw LayoutError("Broken", "", "", "builder gave up");
    });
    // Three ways to fail give the same exception type: a builder that throws, a name nobody
    // registered, and an index beyond the three entries of the build list. Since these are single
    // loads, "First" would be lost if the old scene were unloaded before the new one was known to
    // be good.
    EXPECT_THROW(SceneManager::LoadScene("Broken"), LayoutError);
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), LayoutError);
    EXPECT_THROW(SceneManager::LoadScene(17), LayoutError);
    EXPECT_NE(SceneObject::Find("FirstObject"), nullptr);
    EXPECT_EQ(SceneObject::Find("Half"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadScene("First");
    std::vector<std::string> events;
    SceneManager::sceneLoaded().Add([&](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    SceneManager::sceneUnloaded().Add([&](Scene& s) { events.push_back("unloaded " + s.name()); });

    SceneLoadOperation op = SceneManager::LoadSceneAsync("Second");
    // With activation withheld the load may prepare itself but must stop short of switching
    // scenes, which shows as a progress held at 0.9.
    op.SetAllowSceneActivation(false);
    bool resumed = false;
    // The lambda outlives its coroutine: the coroutine reads its captures through it.
    auto body = [&]() -> Task<void> {
        co_await op;
        resumed = true;
    };
    Task<void> waiter = body();
    // No frame has run since the request, so nothing has moved yet.
    EXPECT_EQ(op.progress(), 0.0f);
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneObject::Find("SecondObject"), nullptr);

    op.SetAllowSceneActivation(true);
    // One frame is enough for the whole switch: the old scene is unloaded, the new one is built
    // and the waiting coroutine resumes.
    world.StepFrames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_TRUE(resumed);
    ASSERT_NE(op.scene(), nullptr);
    EXPECT_EQ(op.scene()->name(), "Second");
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded First", "loaded Second"}));
    // The last entry being LateUpdate shows that the scene was activated early enough in the frame
    // for its objects to go through the later phases too.
    EXPECT_EQ(Recorder::Journal().back(), "SecondObject.LateUpdate")
        << "new objects run in the frame they arrive";
}

// Resources still on their way (the browser's second package) hold an asynchronous load: the
// first wait asks for them once, the progress follows them, and the scene comes once they are there.
TEST_F(Scenes, AnAsyncLoadWaitsForLaterResourcesAndAsksForThemOnce) {
    int asked = 0;
    LaterResources::Expect([&] { ++asked; });
    SceneManager::LoadScene("First");
    SceneLoadOperation op = SceneManager::LoadSceneAsync("Second");
    world.StepFrames(3);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(SceneObject::Find("SecondObject"), nullptr);
    LaterResources::SetProgress(0.5f);
    world.StepFrames(1);
    // The resources' own progress fills the part below activation: 0.5 of 0.9 is 0.45.
    EXPECT_FLOAT_EQ(op.progress(), 0.45f);
    LaterResources::Arrived();
    world.StepFrames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_NE(SceneObject::Find("SecondObject"), nullptr);
    EXPECT_EQ(asked, 1);
    // The expectation is static state; left in place, it would carry over into the asynchronous
    // loads of later tests.
    LaterResources::ResetForTests();
}

TEST_F(Scenes, AsyncOperationsRunInOrderAndFailuresReachTheAwaiter) {
    LogRecorder log;
    SceneManager::LoadScene("First");
    // Both requests are queued before a frame runs, and the single step below settles both: the
    // first succeeds, and the failure of the second does not undo it.
    auto additive = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    auto missing = SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    std::string failure;
    auto body = [&]() -> Task<void> {
        try {
            co_await missing;
        } catch (const LayoutError& e) {
            failure = e.what();
        }
    };
    Task<void> waiter = body();
    world.StepFrames(1);
    EXPECT_TRUE(additive.isDone());
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_NE(failure.find("no scene named \"Nowhere\""), std::string::npos) << failure;
    // The failure is logged as well, even though a coroutine awaited and caught it.
    EXPECT_TRUE(log.Contains(LogSeverity::Error, "Nowhere"));

    // The unload is queued like a load, so the object is still found until the next step. "First"
    // was the active scene, and the role then passes to "Second", the one that remains.
    auto unload = SceneManager::UnloadSceneAsync(*SceneManager::GetSceneByName("First"));
    EXPECT_NE(SceneObject::Find("FirstObject"), nullptr);
    world.StepFrames(1);
    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(SceneObject::Find("FirstObject"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(Scenes, FindFirstObjectByTypeSeesInactiveObjectsAndSkipsDyingOnes) {
    SceneManager::LoadScene("First", LoadSceneMode::Single);
    SceneObject* first = SceneObject::Find("FirstObject");
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    auto* spinner = hidden->AddComponent<scene_test::Spinner>();

    EXPECT_EQ(FindFirstObjectByType<scene_test::Spinner>(), spinner);
    EXPECT_EQ(FindFirstObjectByType<Recorder>(), first->GetComponent<Recorder>());
    // Passing false leaves inactive objects out, and the one Spinner sits on an inactive object.
    EXPECT_EQ(FindObjectsByType<scene_test::Spinner>(false).size(), 0u);
    // No frame is stepped after this, so the lookup must pass over an object that is marked for
    // destruction but not yet gone.
    Destroy(hidden);
    EXPECT_EQ(FindFirstObjectByType<scene_test::Spinner>(), nullptr);
}

TEST_F(Scenes, LoadsTheDemoLayoutDocument) {
    Scene& demo = SceneManager::LoadScene(2);
    EXPECT_EQ(demo.name(), "Demo");
    ASSERT_EQ(demo.rootCount(), 2u);
    SceneObject* stove = demo.Find("Kitchen/Stove");
    SceneObject* pan = demo.Find("Kitchen/Pan");
    SceneObject* hint = demo.Find("Hint");
    // Stops the test here if a path did not resolve, since the lines below dereference all three
    // pointers.
    ASSERT_TRUE(stove && pan && hint);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(hint->layer(), 5);
    EXPECT_EQ(hint->tag(), "Hint");
    auto* follower = pan->GetComponent<scene_test::Follower>();
    ASSERT_NE(follower, nullptr);
    // The document's reference to another object must have been resolved to the live transform,
    // not just stored as a name.
    EXPECT_EQ(follower->target.Get(), stove->transform());

    world.StepSeconds(1.0);
    // The second is run as many small fixed steps, so the tolerances allow for rounding that adds
    // up.
    EXPECT_NEAR(stove->transform()->localRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(pan->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(pan->transform()->position().z, -0.1f, 1e-5f);
}
