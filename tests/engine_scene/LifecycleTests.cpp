/*
 * Records the notifications that components receive and compares them, in exact order, with what
 * each activation, destruction or frame step should cause. Recorder components append entries such
 * as "A.Awake" to one shared journal, and Take returns the entries so far and empties it, so each
 * check covers just the steps since the last one. Waking and enabling happen at the call that
 * causes them, while Start, Update, LateUpdate and the final destruction wait for a frame step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/async/FrameLoop.h"
#include "engine/scene/SceneRuntime.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using scene_test::QuietRecorder;
using scene_test::Recorder;
using test_support::LogRecorder;
using test_support::TestWorld;
using Journal = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The journal is static and outlives the fixture, so entries from an earlier test would
    // otherwise show up in this one.
    void SetUp() override { Recorder::Journal().clear(); }
    // The journal so far, emptied.
    Journal Take() { return std::exchange(Recorder::Journal(), {}); }
    TestWorld world;
};

// Adds a component during its first Update: the newcomer starts in the next frame.
class Spawner : public Component {
protected:
    void Update() override {
        if (!spawned) {
            spawned = true;
            gameObject()->AddComponent<Recorder>();
        }
    }
    bool spawned = false;
};

// Counts the call before throwing, so the counter shows that Update was entered even though it
// never completes.
class Thrower : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("broken gadget");
    }
};

// Overrides no notification, which lets a test see whether such components stay on the list of
// those to update.
class Plain : public Component {};

}  // namespace

TEST_F(Lifecycle, NotificationsComeInOrder) {
    SceneObject* a = world.CreateObject("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable"}));

    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update", "A.LateUpdate"}));
    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"A.Update", "A.LateUpdate"}));

    // The frame stepped while the object is inactive adds no entries. Reactivation gives OnEnable
    // alone, since Awake and Start run once in a component's life.
    a->SetActive(false);
    world.StepFrames(1);
    a->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"A.OnDisable", "A.OnEnable"}));

    // Destroy only marks the object. It still gets a full Update and LateUpdate in the next step,
    // and OnDisable and OnDestroy follow at the end of that frame.
    Destroy(a);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    world.StepFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    SceneObject* a = world.CreateObject("A");
    a->SetActive(false);
    // Adding a component to an inactive object creates it without waking it, so the journal stays
    // empty even after a frame.
    auto* r = a->AddComponent<Recorder>();
    world.StepFrames(1);
    EXPECT_TRUE(Take().empty());

    // A disabled component still wakes with its object, but is neither enabled nor started.
    r->SetEnabled(false);
    a->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"A.Awake"}));

    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Journal{"A.OnEnable"}));
    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationReachesChildrenThroughTheParent) {
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    child->AddComponent<QuietRecorder>();
    // Drops the entries from waking so that the checks below see only the effects of activation.
    Take();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // The child is already inactive through its parent, so this changes its own flag and sends no
    // second OnDisable. The flag is what keeps it off when the parent returns.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"C.OnDisable"})) << "the child stays off by its own flag";
    child->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"C.OnEnable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    world.CreateWith<Spawner>("S");
    world.StepFrames(1);
    // The newcomer is added in the middle of the update pass, and it gets neither Start nor even
    // the LateUpdate of that same frame.
    EXPECT_TRUE(Take() == (Journal{"S.Awake", "S.OnEnable"}))
        << "it wakes at once, runs nothing more this frame";
    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"S.Start", "S.Update", "S.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAParentDisablesThenDestroysTheWholeSubtreeParentsFirst) {
    SceneObject* parent = world.CreateObject("P");
    parent->AddComponent<QuietRecorder>();
    SceneObject* child = world.CreateObject("C", parent);
    child->AddComponent<QuietRecorder>();
    world.CreateObject("G", child)->AddComponent<QuietRecorder>();
    Take();

    Destroy(parent);
    world.StepFrames(1);
    // Destruction makes two passes over the subtree: every component is disabled before the first
    // one is destroyed. A component's OnDisable can therefore still reach the others.
    EXPECT_EQ(Take(), (Journal{"P.OnDisable", "C.OnDisable", "G.OnDisable", "P.OnDestroy", "C.OnDestroy",
                               "G.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    SceneObject* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    a->AddComponent<QuietRecorder>();
    Take();
    Destroy(r);
    // The lookup already returns null although the component lives on and runs through one more
    // frame, as the journal below shows.
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr) << "lookups skip what is marked for destruction";
    world.StepFrames(1);
    EXPECT_EQ(Take(), (Journal{"A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_NE(a->GetComponent<QuietRecorder>(), nullptr);
    EXPECT_EQ(a->components().size(), 2u);  // the transform and the quiet one
}

TEST_F(Lifecycle, AFailingUpdateIsLoggedAndTheFrameGoesOn) {
    LogRecorder log;
    auto* thrower = world.CreateWith<Thrower>("Bad");
    auto* fine = world.CreateWith<Recorder>("Good");
    world.StepFrames(2);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(fine->updates, 2);
    // The failure is logged once per frame, so two frames give two entries. The component is not
    // switched off after its first failure.
    EXPECT_EQ(log.Count(LogSeverity::Error, "\"Bad\" (Thrower): Update failed: broken gadget"), 2);
}

TEST_F(Lifecycle, ComponentsWithoutUpdateLeaveTheFrameList) {
    for (int i = 0; i < 10; ++i) world.CreateWith<Plain>("Plain");
    world.CreateWith<Recorder>("R");
    world.StepFrames(2);
    // Eleven components were created, but only the Recorder has an Update to run, so after the
    // frames it alone is left on the list.
    EXPECT_EQ(SceneRuntime::UpdateListSize(), 1u);
}

TEST_F(Lifecycle, BuilderComponentsWakeAfterTheBuilderSetTheirFields) {
    // The starting value of -1 differs from both the default 0 and the assigned 7, so it tells
    // "not yet awake" from "awake too early".
    struct Probe : Component {
        int value = 0;
        int valueAtAwake = -1;
        void Awake() override { valueAtAwake = value; }
    };
    Probe* probe = nullptr;
    SceneManager::RegisterScene("Built", [&](Scene& scene) {
        probe = scene.CreateObject("Probe")->AddComponent<Probe>();
        probe->value = 7;
        EXPECT_EQ(probe->valueAtAwake, -1) << "not awake inside the builder";
    });
    SceneManager::LoadScene("Built");
    EXPECT_EQ(probe->valueAtAwake, 7);
}

TEST_F(Lifecycle, AFrameLoopResetAloneKeepsTheSceneRunning) {
    auto* r = world.CreateWith<Recorder>("R");
    // Resetting the loop must not cut the scene off from it: the component still has to receive
    // one update for each of the two following frames.
    FrameLoop::Reset();
    world.StepFrames(2);
    EXPECT_EQ(r->updates, 2);
}
