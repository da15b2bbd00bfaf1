/*
 * Checks Ref, a handle to a scene object, component or interface that turns null once its target
 * is destroyed. A Ref resolves through a slot and a generation, not through a bare pointer, so it
 * can be asked about its target after the target is gone. Destroy takes effect at the end of a
 * frame, which is why the tests step the world before they expect null.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "SceneTestTypes.h"
#include "engine/scene/Ref.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using test_support::TestWorld;

namespace {

// Not derived from Component, so a Ref to it has to find the component behind the interface
// pointer.
struct IShiny {
    virtual ~IShiny() = default;
    virtual int Shine() const = 0;
};

class Lamp : public Component, public IShiny {
public:
    int Shine() const override { return 3; }
};

}  // namespace

TEST(Ref, ResolvesUntilTheEndOfTheFrameOfDestroyThenNull) {
    TestWorld world;
    SceneObject* lamp = world.CreateObject("Lamp");
    auto* component = lamp->AddComponent<Lamp>();
    Ref<SceneObject> object = lamp;
    Ref<Lamp> ref = component;
    Ref<Transform> transform = lamp->transform();

    Destroy(lamp);
    // Until the frame ends the target is marked but still alive, so the references have to keep
    // resolving.
    EXPECT_EQ(object.Get(), lamp);
    EXPECT_EQ(ref.Get(), component);
    EXPECT_TRUE(lamp->IsMarkedForDestroy());

    world.StepFrames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(ref.Get(), nullptr);
    // The transform was never destroyed by name; it goes with its object.
    EXPECT_EQ(transform.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    // An empty Ref and one whose target has died both compare equal to null, and IsEmpty tells
    // them apart.
    EXPECT_FALSE(ref.IsEmpty()) << "still remembers it once pointed somewhere";
}

TEST(Ref, AReusedSlotDoesNotBringTheOldTargetBack) {
    TestWorld world;
    Ref<SceneObject> old = world.CreateObject("Old");
    Destroy(old.Get());
    world.StepFrames(1);
    // New objects take the freed slots; the old handle's generation no longer matches.
    for (int i = 0; i < 50; ++i) world.CreateObject("New");
    EXPECT_EQ(old.Get(), nullptr);
}

TEST(Ref, InterfacesAndConversionsReachTheSameComponent) {
    TestWorld world;
    auto* lamp = world.CreateWith<Lamp>("Lamp");
    // With two base classes, the interface part may lie at another address than the Component
    // part. As<Lamp> must still lead back to the original pointer.
    Ref<IShiny> shiny = static_cast<IShiny*>(lamp);
    ASSERT_TRUE(shiny);
    EXPECT_EQ(shiny->Shine(), 3);
    EXPECT_EQ(shiny.As<Lamp>().Get(), lamp);
    // Converting to a type the target does not have gives a null reference and not an error.
    EXPECT_EQ(shiny.As<Transform>().Get(), nullptr);
    Ref<Component> base = Ref<Lamp>(lamp);
    EXPECT_EQ(base.Get(), lamp);

    Destroy(lamp->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(shiny.Get(), nullptr);
}

TEST(Ref, EqualityAndHashFollowTheTarget) {
    TestWorld world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    // The third entry repeats the first target through a separately made Ref, so equal targets
    // must also have equal hashes for the set to hold two.
    std::unordered_set<Ref<SceneObject>> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(Ref<SceneObject>(a) == Ref<SceneObject>(a));
    EXPECT_FALSE(Ref<SceneObject>(a) == Ref<SceneObject>(b));
    EXPECT_TRUE(Ref<SceneObject>(a) == a);
    EXPECT_TRUE(Ref<SceneObject>() == nullptr);
}

TEST(Ref, InstanceIdsAreUniqueAndStable) {
    TestWorld world;
    SceneObject* a = world.CreateObject("A");
    int id = a->GetInstanceID();
    SceneObject* b = world.CreateObject("B");
    EXPECT_NE(id, b->GetInstanceID());
    // An object and its transform have separate ids, although they are created together.
    EXPECT_NE(a->transform()->GetInstanceID(), id);
    a->transform()->SetParent(b->transform());
    a->SetActive(false);
    EXPECT_EQ(a->GetInstanceID(), id);
}
