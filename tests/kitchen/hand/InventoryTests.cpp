// Holders: restacking, placement on stations, and what a station remembers.
#include "tests/kitchen/hand/KitchenFixture.h"

#include "kitchen/hand/InventoryStrategy.h"

namespace kitchen_test {
namespace {

std::vector<float> LocalZ(const std::vector<MoveAbleObject*>& objects) {
    std::vector<float> out;
    for (auto* mo : objects) out.push_back(mo->transform()->localPosition().z);
    return out;
}

void ExpectZ(const std::vector<MoveAbleObject*>& objects, const std::vector<float>& expected) {
    auto z = LocalZ(objects);
    ASSERT_EQ(z.size(), expected.size());
    for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], expected[i], 1e-5f) << objects[i]->name();
}

TEST(Restacking, ObjectsStackInTheOrderAddedAndMoveUpWhenOneLeaves) {
    Kitchen k;
    MoveAbleObject* a = k.cups[0];
    MoveAbleObject* b = k.cups[1];
    MoveAbleObject* c = k.cups[2];
    const float z0 = k.shelf->transform()->localPosition().z;
    ASSERT_FLOAT_EQ(z0, -0.5f);
    InventoryStrategy* inventory = k.shelf->Inventory();
    ASSERT_EQ(inventory->Objects(), (std::vector<MoveAbleObject*>{a, b, c}));
    ExpectZ({a, b, c}, {z0 - 0.1f, z0 - 0.2f, z0 - 0.3f});
    int changes = 0;
    inventory->inventoryChanged.Add([&] { ++changes; });

    k.TakeInHand(*a);
    EXPECT_EQ(inventory->Objects(), (std::vector<MoveAbleObject*>{b, c}));
    ExpectZ({b, c}, {z0 - 0.1f, z0 - 0.2f});

    // Back on the shelf (tapped where nothing stands): at its own place, at the end of the stack.
    k.TapAt(k.shelf->transform()->position() + engine::Vector3(3.5f, 0.0f, 0.0f));
    EXPECT_EQ(inventory->Objects(), (std::vector<MoveAbleObject*>{b, c, a}));
    ExpectZ({b, c, a}, {z0 - 0.1f, z0 - 0.2f, z0 - 0.3f});
    EXPECT_NEAR(a->transform()->position().x, -3.0f, 1e-5f);
    EXPECT_EQ(a->inventoryParent.Get(), static_cast<IHasInventory*>(k.shelf));
    EXPECT_EQ(changes, 2);
}

TEST(Placement, AStationPlacesAtTheRememberedPlaceOrAtItselfAndAnnouncesIt) {
    Kitchen k;
    using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;
    k.TakeInHand(*k.knife);
    k.knife->transform()->SetLocalScale({3.0f, 3.0f, 1.0f});  // the grip pose changed it
    k.PutOn(*k.counter3);
    // Counter 3 never held the knife: it lies at the section's own place, slightly in front.
    EXPECT_EQ(k.knife->transform()->parent(), k.counter3->transform());
    EXPECT_NEAR(k.knife->transform()->position().x, 6.0f, 1e-5f);
    EXPECT_NEAR(k.knife->transform()->position().y, -1.0f, 1e-5f);
    EXPECT_EQ(k.knife->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(k.knife->position, static_cast<int>(Location::COUNTER_TOP_3));
    EXPECT_EQ(k.knife->spriteRenderer->sortingOrder, 0);
    ASSERT_EQ(k.events->Count<PutDownObjectFromHand>(), 1);
    auto put = k.events->All<PutDownObjectFromHand>()[0];
    EXPECT_EQ(put.putDownObject.Get(), k.knife);
    EXPECT_EQ(put.newPosition.Get(), static_cast<IHasInventory*>(k.counter3));
    auto interactions = k.events->All<InteractEvent>();
    ASSERT_EQ(interactions.size(), 1u);
    EXPECT_EQ(interactions[0].on.Get(), k.counter3);
    EXPECT_EQ(interactions[0].with.Get(), k.knife);

    // Counter 1, where it started, puts it back where it stood.
    k.TakeInHand(*k.knife);
    k.PutOn(*k.counter1);
    EXPECT_NEAR(k.knife->transform()->position().x, -7.8f, 1e-5f);
    EXPECT_NEAR(k.knife->transform()->position().y, 1.5f, 1e-5f);
    EXPECT_EQ(k.knife->position, static_cast<int>(Location::COUNTER_TOP_1));
}

TEST(Placement, TheBoardTakesOneItemAndPassesItsGermsOn) {
    Kitchen k;
    k.TakeInHand(*k.chicken);
    k.Tap(*k.board);
    EXPECT_EQ(k.board->Inventory()->Objects(), (std::vector<MoveAbleObject*>{k.chicken}));
    EXPECT_EQ(k.chicken->position, 27);
    EXPECT_EQ(k.chicken->spriteRenderer->sortingOrder, 1);
    EXPECT_TRUE(k.board->Contaminated);
    EXPECT_TRUE(k.board->ContactWithMeat);
    EXPECT_TRUE(k.counter2->Contaminated);
    EXPECT_EQ(k.counter2->ContaminatedBy.Get(), static_cast<IContaminable*>(k.chicken));

    // One item at a time: the lettuce stays in the hand (tapped beside the chicken).
    const engine::Vector3 boardEdge(1.6f, 0.0f, 0.0f);
    k.TakeInHand(*k.lettuce);
    k.TapAt(k.board->transform()->position() + boardEdge);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.lettuce);
    EXPECT_EQ(k.board->Inventory()->Objects().size(), 1u);

    // Lifting the board takes the chicken along, drawn above it.
    k.PutOn(*k.counter1);
    k.TakeInHand(*k.board, boardEdge);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.board);
    EXPECT_EQ(k.chicken->transform()->parent(), k.board->transform());
    EXPECT_EQ(k.chicken->spriteRenderer->sortingOrder, 3);
}

}  // namespace
}  // namespace kitchen_test
