/*
 * Pins down how transforms combine local values into world values, and what reparenting, sibling
 * moves and path lookups do to the hierarchy. Expected numbers are worked out by hand from scale,
 * then rotation, then translation, and compared with a small tolerance. Tests build their objects
 * in their own TestWorld, while the event journal is shared static state and has to be cleared
 * before use. LogRecorder lets a test count the errors that a refused operation reports.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestTypes.h"
#include "engine/scene/Transform.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using test_support::LogRecorder;
using test_support::TestWorld;

namespace {

// A failure is reported at the lines in this helper and not at the caller, so the text in what is
// needed to tell several calls in one test apart.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

}  // namespace

TEST(Transform, WorldValuesComposeDownTheChain) {
    TestWorld world;
    Transform* parent = world.CreateObject("P")->transform();
    parent->SetLocalPosition({10, 0, 1});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Transform* child = world.CreateObject("C", parent->gameObject())->transform();
    child->SetLocalPosition({1, 0, -0.5f});
    child->SetLocalRotation(10);

    // Local (1, 0, -0.5) is scaled by (2, 2, 1) to (2, 0, -0.5), turned by 90 degrees to (0, 2,
    // -0.5), then moved by (10, 0, 1) to (10, 2, 0.5).
    ExpectNear(child->position(), {10, 2, 0.5f});
    EXPECT_NEAR(child->rotation(), 100.0f, 1e-4f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(parent->InverseTransformPoint(child->position()), child->localPosition());
    ExpectNear(parent->TransformPoint({0, 1, 0}), {8, 0, 1});

    child->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
    // The same steps undone: world zero minus the parent is (-10, 0, -1), turned back by 90
    // degrees (0, 10, -1), divided by the scale (0, 5, -1).
    ExpectNear(child->localPosition(), {0, 5, -1});
}

TEST(Transform, ReparentingKeepsWorldOrLocalValuesAsAsked) {
    // The mover sits at world (3, 4), 30 degrees, scale 1; the new parent at (2, 2), 30 degrees,
    // scale 0.5.
    for (bool worldPositionStays : {true, false}) {
        // Built inside the loop, so the second case starts from unparented objects and the root
        // count below holds for both.
        TestWorld world;
        Transform* target = world.CreateObject("Target")->transform();
        target->SetLocalPosition({2, 2, 0});
        target->SetLocalRotation(30);
        target->SetLocalScale({0.5f, 0.5f, 1});
        Transform* mover = world.CreateObject("Mover")->transform();
        mover->SetLocalPosition({3, 4, 0});
        mover->SetLocalRotation(30);

        ASSERT_TRUE(mover->SetParent(target, worldPositionStays));
        EXPECT_EQ(mover->parent(), target);
        if (worldPositionStays) {
            ExpectNear(mover->position(), {3, 4, 0}, "world position kept");
            EXPECT_NEAR(mover->rotation(), 30.0f, 1e-4f);
            ExpectNear(mover->lossyScale(), {1, 1, 1}, "world scale kept");
            // A world scale of 1 under a parent scaled by 0.5 needs a local scale of 1 / 0.5 = 2.
            ExpectNear(mover->localScale(), {2, 2, 1}, "local scale makes up for the parent");
        } else {
            ExpectNear(mover->localPosition(), {3, 4, 0}, "local position kept");
            // The local 30 degrees now add to the parent's 30.
            EXPECT_NEAR(mover->rotation(), 60.0f, 1e-4f);
            ExpectNear(mover->lossyScale(), {0.5f, 0.5f, 1}, "local scale kept");
        }
        // Back to the root keeps the world values.
        Vector3 before = mover->position();
        // Leaves out the second argument, so this also fixes the default: world values stay.
        mover->SetParent(nullptr);
        ExpectNear(mover->position(), before, "back at the root");
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2u);
    }
}

TEST(Transform, ReparentingUnderItsOwnChildIsRefused) {
    TestWorld world;
    LogRecorder log;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B", a);
    EXPECT_FALSE(a->transform()->SetParent(b->transform()));
    EXPECT_FALSE(a->transform()->SetParent(a->transform()));
    // The refused calls must leave the existing link as it was.
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_EQ(log.Count(LogSeverity::Error, "cannot be put under itself"), 2);
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesAndMovesScenes) {
    TestWorld world;
    scene_test::Recorder::Journal().clear();
    Scene& other = world.CreateScene("Other");
    SceneObject* hidden = other.CreateObject("Hidden");
    hidden->SetActive(false);
    SceneObject* mover = world.CreateObject("Mover");
    mover->AddComponent<scene_test::QuietRecorder>();
    SceneObject* child = world.CreateObject("Child", mover);

    // Only the mover is reparented, yet its child has to follow into the other scene and become
    // inactive in the hierarchy. The journal must hold one OnEnable from the set-up and one
    // OnDisable from this call.
    mover->transform()->SetParent(hidden->transform());
    EXPECT_EQ(scene_test::Recorder::Journal(),
              (std::vector<std::string>{"Mover.OnEnable", "Mover.OnDisable"}));
    EXPECT_EQ(mover->scene(), &other);
    EXPECT_EQ(child->scene(), &other);
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST(Transform, SiblingOrderAndFindByPath) {
    TestWorld world;
    SceneObject* shelf = world.CreateObject("Shelf");
    SceneObject* a = world.CreateObject("A", shelf);
    SceneObject* b = world.CreateObject("B", shelf);
    SceneObject* c = world.CreateObject("C", shelf);
    SceneObject* deep = world.CreateObject("Deep", b);
    deep->SetActive(false);

    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(shelf->transform()->GetChild(0), c->transform());
    // The order goes from A, B, C to C, A, B after the previous move. An index past the end is
    // clamped to the last place, which gives C, B, A and index 2 for A.
    a->transform()->SetSiblingIndex(99);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);

    EXPECT_EQ(shelf->transform()->Find("B/Deep"), deep->transform()) << "inactive children are found";
    EXPECT_EQ(shelf->transform()->Find("B/Nope"), nullptr);
    EXPECT_EQ(SceneObject::Find("Shelf/B"), b);
    EXPECT_EQ(SceneObject::Find("Deep"), nullptr) << "global find sees active objects only";
    // The scene's own Find does reach the inactive object, and its path starts at a root object;
    // Transform::Find starts at a child of the transform instead.
    EXPECT_EQ(SceneManager::GetActiveScene().Find("Shelf/B/Deep"), deep);
}
