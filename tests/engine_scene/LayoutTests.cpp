/*
 * Builds scenes from JSON layout documents and checks the resulting objects, the errors for bad
 * documents, writing back to JSON, and cloning. A document passes through parsing, object
 * creation, field reading and reference resolution before any component wakes. References are
 * written as object paths, with an optional ":Type" suffix for a component, and end up as Ref
 * fields on the Gadget component. The cloning tests check that references inside the copied tree
 * point at the copy, while those leading out of it stay as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/LayoutLoader.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using scene_test::Gadget;
using scene_test::Mood;
using test_support::TestWorld;

namespace {

// The layouts name components by text such as "Gadget", so the test types have to be registered
// before a document is loaded.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override { scene_test::RegisterTestTypes(); }
    TestWorld world;
};

// Bench comes before Shelf but refers to it, so its references can be resolved only once all
// objects exist. The value of big does not fit in 32 bits, offset has only two numbers for a
// three-part vector, and the null in others stands for a reference that is deliberately empty.
constexpr const char* kWorkshop = R"({
  "objects": [
    {"name": "Workshop", "children": [
      {"name": "Bench", "transform": {"position": [1, 2, 3], "rotation": 45, "scale": [2, 2, 1]},
       "components": [{"type": "Gadget", "fields": {
          "flag": true, "count": 3, "big": 9000000000, "speed": 0.1, "precise": 0.25, "title": "vice",
          "size": [4, 5], "offset": [1, 2], "tint": "d0fef6", "mood": "Busy", "plain": 1,
          "numbers": [1, 2, 3], "slots": [{"label": "left", "offset": [0, 1, 0]}, {"label": "right"}],
          "target": "Workshop/Shelf", "anchor": "Workshop/Shelf", "partner": "Workshop/Shelf:Gadget",
          "others": ["Workshop", "Workshop/Bench", null]}}]},
      {"name": "Shelf", "active": false, "components": [{"type": "Gadget", "enabled": false}]}
    ]}
  ]
})";

}  // namespace

TEST_F(Layouts, BuildsObjectsFieldsAndReferences) {
    world.LoadLayout("Workshop", kWorkshop);
    SceneObject* bench = SceneObject::Find("Workshop/Bench");
    ASSERT_NE(bench, nullptr);
    // Shelf is inactive, and the lookup through the scene still has to return it.
    SceneObject* shelf = SceneManager::GetActiveScene().Find("Workshop/Shelf");
    ASSERT_NE(shelf, nullptr);
    EXPECT_FALSE(shelf->activeSelf());
    EXPECT_FALSE(shelf->GetComponent<Gadget>()->enabled());

    EXPECT_EQ(bench->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(bench->transform()->localRotation(), 45.0f);
    EXPECT_EQ(bench->transform()->localScale(), Vector3(2, 2, 1));

    auto* g = bench->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->big, 9000000000LL);
    // The JSON number is a double, and narrowing it must give the very float that the literal 0.1f
    // gives, hence the exact comparison.
    EXPECT_EQ(g->speed, 0.1f);
    EXPECT_EQ(g->title, "vice");
    EXPECT_EQ(g->size, Vector2(4, 5));
    // Two numbers are enough for a Vector3: they fill x and y, and z becomes 0. A single number is
    // refused, as the slots[1].offset case further down shows.
    EXPECT_EQ(g->offset, Vector3(1, 2, 0));
    EXPECT_EQ(g->tint, Color::FromBytes(0xd0, 0xfe, 0xf6));
    EXPECT_EQ(g->mood, Mood::Busy);
    EXPECT_EQ(g->plain, scene_test::Plain::One);
    EXPECT_EQ(g->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(g->slots.size(), 2u);
    EXPECT_EQ(g->slots[1].label, "right");
    EXPECT_EQ(g->target.Get(), shelf);
    EXPECT_EQ(g->anchor.Get(), shelf->transform()) << "an object path fills a component reference";
    EXPECT_EQ(g->partner.Get(), shelf->GetComponent<Gadget>());
    EXPECT_TRUE(g->partnerSetAtAwake) << "references are set before anything wakes";
    // The null entry keeps its place in the list, so three entries in the document give three
    // references, the last one empty.
    ASSERT_EQ(g->others.size(), 3u);
    EXPECT_EQ(g->others[1].Get(), bench);
    EXPECT_TRUE(g->others[2].IsEmpty());
}

TEST_F(Layouts, BadDocumentsNameTheDocumentObjectAndField) {
    struct Case {
        const char* document;
        std::string objectPath;
        std::string field;
        std::string detail;
    };
    // The object path follows the names down the tree, as in "A/B" for a nested object. An object
    // without a name is reported by its position, "objects[0]". Problems in a component's fields
    // are prefixed with the component type, as in "Gadget.count", and an unknown type is reported
    // by its index, as in "components[0].type". Misspelled members count as errors and are not
    // ignored.
    for (
        const auto& c : std::vector<Case>{
            {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "A", "components[0].type",
             "unknown component type \"Nope\""},
            {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gadget",
               "fields": {"cuont": 1}}]}]}]})",
             "A/B", "Gadget.cuont", "unknown field"},
            {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"count": "three"}}]}]})",
             "A", "Gadget.count", "expected an integer, found string \"three\""},
            {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"slots": [{}, {"offset": [1]}]}}]}]})",
             "A", "Gadget.slots[1].offset", "expected [x, y, z], found array"},
            {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"mood": "Sleepy"}}]}]})",
             "A", "Gadget.mood", "unknown Mood name \"Sleepy\" (known: Calm, Busy, Frantic)"},
            {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"target": "A/Tap"}}]}]})",
             "A", "Gadget.target", "dangling reference \"A/Tap\": no such object"},
            {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"partner": "A"}}]},
               {"name": "B", "components": [{"type": "Gadget", "fields": {"partner": "A:Spinner"}}]}]})",
             "B", "Gadget.partner", "dangling reference \"A:Spinner\": the object has no Spinner"},
            {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "fields": {"others": [1]}}]}]})",
             "A", "Gadget.others[0]", "expected a reference path or null, found number 1"},
            {R"({"objects": [{"name": "A", "colour": "red"}]})", "A", "colour", "unknown member"},
            {R"({"objects": [{"transform": {}}]})", "objects[0]", "name",
             "every object needs a non-empty \"name\" text"},
            {R"({"objects": [{"name": "A", "transform": {"scale": 2}}]})", "A", "transform.scale",
             "expected [x, y, z], found number 2"},
            {R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "A", "layer",
             "expected a layer number from 0 to 31 or a layer name, found string \"Nowhere\""},
        }) {
        SCOPED_TRACE(c.document);
        // A valid scene is loaded before each case so that the checks after the failure can tell
        // whether the bad load disturbed it.
        world.LoadLayout("Good", R"({"objects": [{"name": "Kept"}]})");
        try {
            world.LoadLayout("Bad", c.document);
            ADD_FAILURE() << "no error";
        } catch (const LayoutError& e) {
            // The name passed to LoadLayout was "Bad"; the error reports it with the .json
            // extension added.
            EXPECT_EQ(e.document(), "Bad.json");
            EXPECT_EQ(e.objectPath(), c.objectPath);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(e.detail(), c.detail);
            EXPECT_NE(std::string(e.what()).find("Bad.json: object \"" + c.objectPath + "\""),
                      std::string::npos)
                << e.what();
        }
        // A failed load must be all or nothing. Some documents fail only after objects could have
        // been created, for example at a dangling reference, yet the previous scene stays active
        // and is the only one loaded.
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
        EXPECT_NE(SceneObject::Find("Kept"), nullptr);
        EXPECT_EQ(SceneObject::Find("A"), nullptr) << "nothing of the bad document remains";
        EXPECT_EQ(SceneManager::sceneCount(), 1);
    }
}

TEST_F(Layouts, SyntaxErrorsGiveTheLineAndColumn) {
    try {
        // The stray comma stands on the second line of the text, after the first line break.
        LayoutLoader::Parse("{\n  \"objects\": [,]\n}", "scenes/Broken.json");
        ADD_FAILURE() << "no error";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.document(), "scenes/Broken.json");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The column number is left open.
        EXPECT_EQ(e.detail().rfind("line 2, column ", 0), 0u) << e.detail();
    }
}

TEST_F(Layouts, WrittenLayoutsBuildTheSameObjects) {
    world.LoadLayout("Workshop", kWorkshop);
    auto written = LayoutLoader::Write(SceneManager::GetActiveScene().GetRootGameObjects());
    // Loading the written text replaces the first scene, so every object found from here on was
    // built from the output of Write. The check on the scene name below confirms it.
    world.LoadLayout("Copy", written.dump());
    SceneObject* bench = SceneObject::Find("Workshop/Bench");
    ASSERT_NE(bench, nullptr);
    auto* g = bench->GetComponent<Gadget>();
    EXPECT_EQ(bench->scene()->name(), "Copy");
    EXPECT_EQ(g->speed, 0.1f);
    EXPECT_EQ(g->partner.Get(),
              SceneManager::GetActiveScene().Find("Workshop/Shelf")->GetComponent<Gadget>());
    // Writing the reloaded scene must give the same document again, which also covers the fields
    // that are not compared one by one above.
    EXPECT_EQ(LayoutLoader::Write(SceneManager::GetActiveScene().GetRootGameObjects()), written);
}

TEST_F(Layouts, InstantiateClonesWithInnerReferencesRedirected) {
    world.LoadLayout("Workshop", kWorkshop);
    SceneObject* workshop = SceneObject::Find("Workshop");
    // This object is not under Workshop, so it stays out of the cloned tree.
    SceneObject* outside = SceneObject::Create("Outside");
    auto* bench = workshop->transform()->Find("Bench")->gameObject()->GetComponent<Gadget>();
    // The list now has four entries: three from the document, which include the tree's own root
    // and Bench, and one that leads out of the tree.
    bench->others.push_back(outside);
    // Moving the original after loading shows that the clone copies the live state and not the
    // values in the document, which gives Workshop no position.
    workshop->transform()->SetLocalPosition({5, 0, 0});

    SceneObject* copy = Instantiate(*workshop);
    EXPECT_EQ(copy->name(), "Workshop(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
    auto* clone = copy->transform()->Find("Bench")->gameObject()->GetComponent<Gadget>();
    SceneObject* cloneShelf = copy->transform()->Find("Shelf")->gameObject();
    ASSERT_NE(clone, bench);
    EXPECT_EQ(clone->count, 3);
    EXPECT_EQ(clone->slots.size(), 2u);
    // The clone's references have to lead to its own Shelf. Had they been copied unchanged, they
    // would still point into the original tree.
    EXPECT_EQ(clone->target.Get(), cloneShelf);
    EXPECT_EQ(clone->partner.Get(), cloneShelf->GetComponent<Gadget>());
    // Redirection has to be finished before the clone's Awake runs, just as references are set
    // before Awake when a layout is loaded.
    EXPECT_TRUE(clone->partnerSetAtAwake);
    // The first entry referred to Workshop, the root being cloned, so the root itself is
    // redirected as well as the objects below it.
    EXPECT_EQ(clone->others[0].Get(), copy);
    EXPECT_EQ(clone->others.back().Get(), outside) << "references outside the clone stay";
    EXPECT_FALSE(cloneShelf->activeSelf());

    // Cloning from a component copies the object that owns it and returns the matching component
    // of the copy. The local position (1, 2, 3) is kept as it is under the new parent and not
    // recomputed to hold the world position.
    auto* single = Instantiate(*bench, outside->transform());
    EXPECT_EQ(single->gameObject()->transform()->parent(), outside->transform());
    EXPECT_EQ(single->gameObject()->transform()->localPosition(), Vector3(1, 2, 3))
        << "local values under a parent";
}

TEST_F(Layouts, PrefabsInstantiateUnderAParent) {
    // The path "Panel/Button" starts at the document's own root, so it resolves within each
    // instance wherever that instance is later attached.
    auto prefab = Prefab::FromDocument(LayoutLoader::Parse(
        R"({"objects": [{"name": "Panel", "components": [{"type": "Gadget", "fields": {"target": "Panel/Button"}}],
            "children": [{"name": "Button"}]}]})",
        "Panel.json"));
    SceneObject* canvas = SceneObject::Create("Canvas");
    SceneObject* a = Instantiate(prefab, canvas->transform());
    SceneObject* b = Instantiate(prefab, canvas->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(canvas->transform()->childCount(), 2u);
    // Both instances have the same names under the same parent, so a lookup by path in the whole
    // scene could give both the same Button. Each must hold its own.
    EXPECT_EQ(a->GetComponent<Gadget>()->target.Get(), a->transform()->Find("Button")->gameObject());
    EXPECT_EQ(b->GetComponent<Gadget>()->target.Get(), b->transform()->Find("Button")->gameObject());
    // A prefab that cannot be found raises an exception and does not come back as an empty prefab.
    EXPECT_THROW(Prefab::Load("no/such/prefab"), LayoutError);
}
