// The fridge's shelves and door, and the bread basket.
#include "engine/animation/Animator.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "kitchen/food/KitchenIngredientFactory.h"
#include "tests/kitchen/stations/StationsFixture.h"

namespace stations_test {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// Reads the collider switch directly instead of sending a tap, so it shows whether a press could
// reach the item without changing the kitchen. The component is dereferenced unchecked, so it must
// only be given items that carry a BoxCollider2D.
bool Tappable(const MoveAbleObject& mo) {
    return mo.GetComponent<engine::BoxCollider2D>()->enabled();
}

TEST(Fridge, IngredientsStartOnTheirShelvesBehindTheClosedDoor) {
    Kitchen k;
    EXPECT_EQ(k.chicken->transform()->parent(), k.fridge->transform());
    EXPECT_EQ(k.chicken->transform()->position(), k.fridge->chickenPosition->position());
    EXPECT_EQ(k.lettuce->transform()->position(), k.fridge->lettucePosition->position());
    // The fridge's transformInFridge is the shelf of the item added last. The fixture adds the
    // chicken first and the lettuce second, so swapping those two calls would fail this line.
    EXPECT_EQ(k.fridge->transformInFridge.Get(), k.fridge->lettucePosition.Get());
    for (MoveAbleObject* mo : std::initializer_list<MoveAbleObject*>{k.chicken, k.lettuce}) {
        EXPECT_EQ(mo->position, static_cast<int>(Location::FRIDGE));
        EXPECT_EQ(mo->inventoryParent.Get(), static_cast<IHasInventory*>(k.fridge));
        EXPECT_FALSE(Tappable(*mo));
    }

    // A tap on the chicken through the closed door reaches the fridge: it opens.
    k.Tap(*k.chicken);
    EXPECT_TRUE(k.fridge->open);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_TRUE(Tappable(*k.chicken));
    EXPECT_TRUE(Tappable(*k.lettuce));
    // The open flag changes within the tap itself, but the animator's state name is read only
    // after one more frame.
    k.world.StepFrames(1);
    EXPECT_EQ(k.fridge->doorAnim->GetCurrentStateName(), "Open");

    k.TapFridge();
    EXPECT_FALSE(k.fridge->open);
    EXPECT_FALSE(Tappable(*k.chicken));
    k.world.StepFrames(1);
    EXPECT_EQ(k.fridge->doorAnim->GetCurrentStateName(), "Closed");
    // The recorder has not been cleared here, so a size of two also proves that filling the fridge
    // in the fixture raised no door event. The list is in raising order: opened first, then
    // closed.
    auto doors = k.events->All<FridgeDoor>();
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_TRUE(doors[0].Opened);
    EXPECT_FALSE(doors[1].Opened);
}

TEST(Fridge, TheChickenGoesBackToItsShelfDrawnAtOrder1) {
    Kitchen k;
    // Stored before the chicken leaves, as the reference for where it has to land again.
    const engine::Vector3 shelf = k.fridge->chickenPosition->position();
    k.TapFridge();
    k.TakeInHand(*k.chicken);
    ASSERT_EQ(k.hand->ItemInHand.Get(), k.chicken);
    // Order 3 and the mask setting are deliberately different from the values expected after the
    // put-back. Without them the checks for order 1 and no mask could pass even if the fridge
    // reset nothing.
    k.chicken->SetSpriteRenderSortingOrder(3, engine::MaskInteraction::VisibleInsideMask);
    // Drops the door event of the opening tap and whatever the pick-up raised, so the counts below
    // belong to the put-back alone.
    k.events->Clear();

    k.TapFridge();
    EXPECT_TRUE(k.fridge->open);  // an open fridge takes what the hand holds instead of closing
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_EQ(k.chicken->inventoryParent.Get(), static_cast<IHasInventory*>(k.fridge));
    EXPECT_EQ(k.chicken->position, static_cast<int>(Location::FRIDGE));
    engine::Vector3 at = k.chicken->transform()->position();
    EXPECT_FLOAT_EQ(at.x, shelf.x);
    EXPECT_FLOAT_EQ(at.y, shelf.y);
    // A put-back lies 0.01 nearer in z than the shelf, while the items added at the start match
    // the shelf exactly. Hence the tolerance here and the exact comparison in the first test.
    EXPECT_NEAR(at.z, shelf.z - 0.01f, 1e-5f);
    EXPECT_EQ(k.chicken->spriteRenderer->sortingOrder, 1);
    EXPECT_EQ(k.chicken->spriteRenderer->maskInteraction, engine::MaskInteraction::None);
    EXPECT_EQ(k.events->Count<InteractEvent>(), 1);
    EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), 1);
    EXPECT_EQ(k.events->Count<FridgeDoor>(), 0);
    // The fridge carries no germs.
    EXPECT_TRUE(k.chicken->Contaminated);
    EXPECT_FALSE(k.fridge->GetComponent<CounterTop>());

    // Closed again, the chicken cannot be tapped.
    k.TapFridge();
    EXPECT_FALSE(k.chicken->GetComponent<engine::BoxCollider2D>()->enabled());
}

TEST(Fridge, AClosedFridgeTappedWithSomethingInHandOnlyOpens) {
    Kitchen k;
    k.TakeInHand(*k.knife);
    k.TapFridge();
    EXPECT_TRUE(k.fridge->open);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.knife);
    // Nothing was cleared before this, so the zero covers picking up the knife as well as opening
    // the door.
    EXPECT_EQ(k.events->Count<InteractEvent>(), 0);
}

TEST(Fridge, TheIngredientFactoryPutsFoodOnItsShelf) {
    Kitchen k;
    k.TapFridge();
    k.TakeInHand(*k.chicken);
    // The tap lands at (-2, -1.5), on the lower half of the counter, whose top edge is at y 0. The
    // board starts at that edge and goes up, so the counter gets the tap and not the board.
    k.Tap(*k.counter, {1.0f, -0.5f, 0.0f});
    ASSERT_EQ(k.chicken->inventoryParent.Get(), static_cast<IHasInventory*>(k.counter));
    // The hand is empty again after the counter took the chicken, so this tap closes the door.
    // With the chicken still in hand it would have been stored instead.
    k.TapFridge();  // closed

    auto* factory = k.world.CreateWith<KitchenIngredientFactory>("Ingredients");
    factory->fridge = k.fridge;
    factory->AddToFridge(*k.chicken->gameObject());
    EXPECT_EQ(k.chicken->inventoryParent.Get(), static_cast<IHasInventory*>(k.fridge));
    // The factory's way in gives the exact shelf position, without the 0.01 step in z of a
    // put-back by hand. It also works through a closed door and leaves the chicken's collider off.
    EXPECT_EQ(k.chicken->transform()->position(), k.fridge->chickenPosition->position());
    EXPECT_FALSE(Tappable(*k.chicken));
}

TEST(BreadBasket, TheTwoSlicesTakeTheBasketsPlacesWithoutAPutDown) {
    Kitchen k;
    // Four items have already been placed by the fixture, two in the fridge and two in the basket,
    // so filling the stations does not count as putting something down from the hand.
    EXPECT_EQ(k.events->Count<PutDownObjectFromHand>(), 0);
    EXPECT_EQ(k.bread1->transform()->position(),
              k.breadCounter->breadPos1->position() + engine::Vector3(0.0f, 0.0f, -0.1f));
    EXPECT_FLOAT_EQ(k.bread2->transform()->position().x, k.breadCounter->breadPos2->position().x);
    for (Bread* b : {k.bread1, k.bread2}) {
        EXPECT_EQ(b->position, static_cast<int>(Location::BREAD_BASKET));
        EXPECT_EQ(b->inventoryParent.Get(), static_cast<IHasInventory*>(k.breadCounter));
        EXPECT_EQ(b->spriteRenderer->sortingOrder, 0);
    }

    // Taken and put back, a slice returns to its basket place (its home).
    k.TakeInHand(*k.bread1);
    // This point is at y -1.6, low on the section and below the slices in the basket, so the tap
    // reaches the counter and not the second slice.
    k.Tap(*k.breadCounter, {0.0f, -0.6f, 0.0f});
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_EQ(k.bread1->inventoryParent.Get(), static_cast<IHasInventory*>(k.breadCounter));
    EXPECT_EQ(k.bread1->position, static_cast<int>(Location::BREAD_BASKET));
    EXPECT_FLOAT_EQ(k.bread1->transform()->position().x, k.breadCounter->breadPos1->position().x);

    // Anything else lies on the section as on any counter.
    k.TakeInHand(*k.knife);
    k.Tap(*k.breadCounter, {0.0f, -0.6f, 0.0f});
    // Same section and same tap as for the slice, but another location: COUNTER_TOP_2 is the
    // section's own value from the fixture, while BREAD_BASKET is kept for bread.
    EXPECT_EQ(k.knife->position, static_cast<int>(Location::COUNTER_TOP_2));
}

TEST(CuttingBoard, TakesNothingWhileItStandsInTheSink) {
    Kitchen k;
    // Only the location value changes. The board still lies on the counter where a tap can reach
    // it, so the refusal below comes from this value and not from a missed tap.
    k.board->position = static_cast<int>(Location::SINK);
    k.TakeInHand(*k.knife);
    k.Tap(*k.board);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.knife);
    EXPECT_TRUE(k.board->Inventory()->Objects().empty());
}

}  // namespace
}  // namespace stations_test
