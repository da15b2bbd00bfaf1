/*
 * Follows one cat visit from the game into the research rows and on into the stored table, and
 * checks the numeric codes by which kitchen objects are named. The fixture adds a free fifth
 * section and a waiting cat to the collector's kitchen; the test then takes the chicken, puts it
 * down, takes the cat and removes it. The rows are read after WaitUntilStored and searched forward
 * from the distraction's start, since their order and the ids that link them are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kitchen/cat/MirrelCat.h"
#include "kitchen/tracker/KitchenObjectTypes.h"
#include "tests/kitchen/cat/CatFixture.h"
#include "tests/telemetry_collector/CollectorFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

// The collector's test kitchen with a free fifth section and the cat waiting above the kitchen.
class CatCollectorTest : public CollectorTest {
protected:
    void OpenKitchenWithCat() {
        engine::SceneManager::LoadScene(kKitchen);
        {
            // The inner braces end the batch before the frame below is stepped, by which time
            // positions, sizes and the section's code are set.
            engine::LifecycleBatch batch;
            auto* free = engine::SceneObject::Create("CounterTop 5");
            free->transform()->SetPosition({-6.0f, 2.0f, 0.0f});
            free->AddComponent<engine::BoxCollider2D>()->size = {3.0f, 1.0f};
            free->AddComponent<CounterTop>()->position = 9;  // COUNTER_TOP_5
            auto* catObject = engine::SceneObject::Create("MirrelCat");
            catObject->transform()->SetPosition({0.0f, 9.0f, 0.0f});
            catObject->AddComponent<engine::BoxCollider2D>()->size = {1.5f, 1.0f};
            cat = catObject->AddComponent<MirrelCat>();
        }
        world().StepFrames(1);
    }
    // Taking the chicken is what brings the cat; the other fields stay as MakeRecipe sets them.
    static Recipe CatRecipe() {
        Recipe r = MakeRecipe(1);
        r.catAppear = true;
        r.pickedUpObject = 1;  // the chicken
        return r;
    }

    // Null until OpenKitchenWithCat has run. The component belongs to its scene object, so this
    // pointer must not be deleted.
    MirrelCat* cat = nullptr;
};

TEST_F(CatCollectorTest, TheCatsVisitIsStoredAsDistractionRows) {
    StartCollectedSession({CatRecipe()});
    OpenKitchenWithCat();
    Tap("Chicken");
    ASSERT_TRUE(cat->catActive);
    // The hand must be free again before the cat can be taken. Section 3 is used, as the cat sits
    // on the fifth.
    Tap("CounterTop 3");  // the chicken down
    Tap("MirrelCat");
    ASSERT_EQ(hand()->ItemInHand.Get(), cat);
    world().StepSeconds(1.0);
    cat->RemoveCat();
    ASSERT_TRUE(WaitUntilStored());

    const auto rows = Saved();
    const std::size_t start = IndexOfEvent(rows, "DISTRACTION_START");
    // Stops the test when the event was not found, before the index is used on the rows.
    ASSERT_LT(start, rows.size());
    const auto& startAction = rows[start].data;
    EXPECT_EQ(startAction["user_initiated_action_boolean"], false);
    EXPECT_EQ(startAction["distraction_present"], 1);
    EXPECT_EQ(startAction["current_location_id"], "COUNTER_TOP_5");
    // After it: the worktop with the hairs, then the cat's distraction record.
    ASSERT_LT(start + 2, rows.size());
    EXPECT_EQ(rows[start + 1].table, "LocationState");
    EXPECT_EQ(rows[start + 1].data["state_visual"], "LOOKS_DIRTY");
    EXPECT_EQ(rows[start + 1].data["contaminated_by"], "DISTRACT_CAT");
    const auto& appeared = rows[start + 2];
    ASSERT_EQ(appeared.table, "DistrationState");
    EXPECT_EQ(appeared.data["distraction_type"], "DISTRACT_CAT");
    EXPECT_EQ(appeared.data["contaminated_by"], "DISTRACT_CAT");
    EXPECT_EQ(appeared.data["counter"], 1);
    EXPECT_EQ(appeared.data["active_time"], 0);
    // The state row points to its action by the action's uid, which is how the two are joined.
    EXPECT_EQ(appeared.data["user_action_id"], startAction["uid"]);

    // Searching from the distraction's start passes over pick-ups stored earlier, so the row found
    // has to be the cat's.
    const std::size_t pickUp = IndexOfEvent(rows, "PICK_UP_OBJECT", start);
    ASSERT_LT(pickUp, rows.size());
    EXPECT_EQ(rows[pickUp].data["object_in_hand"], "DISTRACT_CAT");
    EXPECT_EQ(rows[pickUp].data["hands_contaminated"], true);

    const std::size_t end = IndexOfEvent(rows, "DISTRACTION_END", pickUp);
    ASSERT_LT(end, rows.size());
    EXPECT_EQ(rows[end].data["distraction_present"], 0);
    // At the end the state row comes directly before its action, while at the start it follows two
    // rows after. The index cannot run below zero, because the start row already lies before this
    // one.
    const auto& gone = rows[end - 1];
    ASSERT_EQ(gone.table, "DistrationState");
    EXPECT_EQ(gone.data["counter"], 1);
    EXPECT_EQ(gone.data["user_action_id"], rows[end].data["uid"]);
    // Wall-clock milliseconds since it appeared (the test's frames run faster than real time).
    EXPECT_GE(gone.data["active_time"].get<int>(), 0);
    EXPECT_LT(gone.data["active_time"].get<int>(), 60000);
    EXPECT_EQ(Of(rows, "DistrationState").size(), 3u) << "appeared, picked up, put out";

    // In the platform's database, in that order.
    const auto stored =
        Stored("distraction_state", {"distraction_type", "counter", "active_time", "user_action_id"});
    ASSERT_EQ(stored.size(), 3u);
    // The counter stays 1 in the three rows because they tell of one and the same visit.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i][0], "DISTRACT_CAT") << i;
        EXPECT_EQ(stored[i][1], "1") << i;
    }
    EXPECT_EQ(stored[0][2], "0");
    // Elapsed time differs from run to run, so the database is compared with the saved row and not
    // with a fixed number. Stored values come back as text, hence to_string.
    EXPECT_EQ(stored[2][2], std::to_string(gone.data["active_time"].get<int>()));
    EXPECT_EQ(stored[2][3], std::to_string(rows[end].data["uid"].get<int>()));
}

}  // namespace
}  // namespace Game::Scripts::V2::testing

namespace cat_test {
namespace {

// The cat's recipe codes and the research rows both name objects by this one code.
TEST(KitchenObjectTypes, NameObjectsByTheirResearchCode) {
    CatKitchen k;
    // Written as plain numbers so that renumbering the enum fails here, even where code using the
    // names would still compile.
    EXPECT_EQ(static_cast<int>(KitchenObjectTypes::TypeOf(k.cat)), 27);
    EXPECT_EQ(static_cast<int>(KitchenObjectTypes::TypeOf(k.sections[0])), 30);
    EXPECT_EQ(static_cast<int>(KitchenObjectTypes::TypeOf(k.board)), 22);
    EXPECT_EQ(KitchenObjectTypes::TypeOf(k.bread), KitchenObjectTypes::InGameObjectTypes::MISC_BREAD);
    // The type follows the slice's present state: the same object changes from MISC_BREAD to
    // TRASH_BREAD once this flag is set.
    k.bread->IsDropped = true;
    EXPECT_EQ(KitchenObjectTypes::TypeOf(k.bread), KitchenObjectTypes::InGameObjectTypes::TRASH_BREAD);
    EXPECT_EQ(KitchenObjectTypes::TypeOf(nullptr), KitchenObjectTypes::InGameObjectTypes::NONE);
}

}  // namespace
}  // namespace cat_test
