// The hand's contamination exchange, soap and washing, and the floor.
#include <chrono>

#include "engine/async/Time.h"
#include "tests/kitchen/hand/KitchenFixture.h"

namespace kitchen_test {
namespace {

// Follows germs and food contact from one object to the next in the order the hand touches them,
// and then washes them off. A link names only the direct giver: after chicken, hand and knife, the
// knife points to the hand and the hand to the chicken. SourceOf reads that link as a plain
// interface pointer, null when there is no giver, so tests compare it with objects cast to the
// same interface. The last tests check that the arm's cuff follows the hand and that the floor
// starts out contaminated.
IContaminable* SourceOf(const IContaminable& c) {
    return c.ContaminatedBy.Get();
}

TEST(HandContamination, ChickenThenKnifeThenPlate) {
    Kitchen k;
    ASSERT_TRUE(k.chicken->Contaminated);
    ASSERT_FALSE(k.hand->Contaminated);
    k.TakeInHand(*k.chicken);
    EXPECT_TRUE(k.hand->Contaminated);
    EXPECT_EQ(SourceOf(*k.hand), static_cast<IContaminable*>(k.chicken));
    EXPECT_TRUE(k.hand->ContactWithMeat);
    EXPECT_FALSE(k.hand->ContactWithVegetable);

    k.PutOn(*k.counter1);
    EXPECT_EQ(k.hand->ItemInHand.Get(), nullptr);
    EXPECT_EQ(k.events->Count<::EmptyHand>(), 1);
    // The section took the chicken's germs on its way down (one way: the chicken stays as it was).
    EXPECT_TRUE(k.counter1->Contaminated);
    EXPECT_EQ(SourceOf(*k.counter1), static_cast<IContaminable*>(k.chicken));

    ASSERT_FALSE(k.knife->Contaminated);
    k.TakeInHand(*k.knife);
    EXPECT_TRUE(k.knife->Contaminated);
    EXPECT_EQ(SourceOf(*k.knife), static_cast<IContaminable*>(k.hand));
    // Taking the knife passed germs one way only, so the hand keeps its earlier source.
    EXPECT_EQ(SourceOf(*k.hand), static_cast<IContaminable*>(k.chicken));
    EXPECT_FALSE(k.knife->ContactWithMeat);  // contact comes from cutting, not from the hand

    k.PutOn(*k.counter1);
    // The plate does not implement IContaminable, so the cast gives null. It can still be picked
    // up, and the exchange leaves the hand as it was.
    ASSERT_EQ(dynamic_cast<IContaminable*>(k.plate), nullptr);
    k.TakeInHand(*k.plate);
    EXPECT_EQ(k.hand->ItemInHand.Get(), k.plate);
    EXPECT_EQ(SourceOf(*k.hand), static_cast<IContaminable*>(k.chicken));
    // Chicken, knife and plate: the events were never cleared in this test.
    EXPECT_EQ(k.events->Count<::PickUpMoveableObject>(), 3);
}

TEST(HandContamination, ACleanHandTakesAContaminatedKnifeAndBothStayContaminated) {
    Kitchen k;
    k.knife->ContaminateBy(k.chicken);
    k.TakeInHand(*k.knife);
    EXPECT_TRUE(k.hand->Contaminated);
    EXPECT_EQ(SourceOf(*k.hand), static_cast<IContaminable*>(k.knife));
    EXPECT_EQ(SourceOf(*k.knife), static_cast<IContaminable*>(k.chicken));
}

TEST(Washing, WithoutSoapChangesNothingWithSoapCleans) {
    Kitchen k;
    k.TakeInHand(*k.chicken);
    k.PutOn(*k.counter1);
    // Chicken first and lettuce second leave both kinds of contact on the hand. The lettuce stays
    // in the hand through both washes.
    k.TakeInHand(*k.lettuce);
    ASSERT_TRUE(k.hand->Contaminated);
    ASSERT_TRUE(k.hand->ContactWithMeat);
    ASSERT_TRUE(k.hand->ContactWithVegetable);
    // A copy, to show that washing without soap does not renew the time of contamination either.
    auto stamp = k.hand->ContaminatedTimeStamp;

    k.hand->WashHand();
    ASSERT_EQ(k.events->Count<WashHands>(), 1);
    EXPECT_FALSE(k.events->All<WashHands>()[0].withSoap);
    EXPECT_TRUE(k.hand->Contaminated);
    // Still the chicken, though the lettuce was touched later: a hand that is already contaminated
    // keeps its first source.
    EXPECT_EQ(SourceOf(*k.hand), static_cast<IContaminable*>(k.chicken));
    EXPECT_EQ(k.hand->ContaminatedTimeStamp, stamp);
    EXPECT_TRUE(k.hand->ContactWithMeat);
    EXPECT_TRUE(k.hand->ContactWithVegetable);
    EXPECT_FALSE(k.log.Contains("Hand is now clean"));

    k.hand->AddSoap();
    EXPECT_EQ(k.events->Count<AddSoapToHand>(), 1);
    EXPECT_TRUE(k.hand->soaped);
    EXPECT_EQ(k.hand->handSpriteRenderer->sprite.path(), "art/hand/hand_open_soapy");
    k.hand->WashHand();
    ASSERT_EQ(k.events->Count<WashHands>(), 2);
    // The list keeps both washes in order, so index 0 is the one without soap and index 1 the one
    // with it.
    EXPECT_TRUE(k.events->All<WashHands>()[1].withSoap);
    EXPECT_FALSE(k.hand->Contaminated);
    EXPECT_EQ(SourceOf(*k.hand), nullptr);
    EXPECT_FALSE(k.hand->ContactWithMeat);
    EXPECT_FALSE(k.hand->ContactWithVegetable);
    EXPECT_TRUE(k.log.Contains("Hand is now clean"));

    k.hand->RemoveSoap();
    EXPECT_FALSE(k.hand->soaped);
    EXPECT_EQ(k.hand->handSpriteRenderer->sprite.path(), "art/hand/hand_open");
}

TEST(Washing, ARinsedVegetableGivesNoContact) {
    Kitchen k;
    // Has to come before the pick-up, where contact is passed on; the unrinsed lettuce in the test
    // above did mark the hand.
    k.lettuce->Rinse();
    k.TakeInHand(*k.lettuce);
    EXPECT_FALSE(k.hand->ContactWithVegetable);
    EXPECT_FALSE(k.hand->Contaminated);
}

TEST(HandArm, TheCuffStaysOnTheWristAtRestAndOnLongReaches) {
    Kitchen k;
    engine::Transform* hand = k.hand->transform();
    engine::Transform* cuff = k.hand->cuffTransform.Get();
    engine::Transform* wrist = k.hand->wristTransfrom.Get();
    // The resting position is read once, when the list is built, so the moves inside the loop do
    // not alter it.
    for (const engine::Vector3 at : {hand->position(), engine::Vector3{8.0f, 3.0f, 0.0f},
                                     engine::Vector3{-9.0f, 4.0f, 0.0f}, engine::Vector3{0.0f, 4.5f, 0.0f}}) {
        hand->SetPosition(at);
        // The arm catches up with the hand during a frame; moving the hand's transform alone is
        // not enough.
        k.world.StepFrames(1);
        EXPECT_NEAR(cuff->position().x, wrist->position().x, 0.05f) << at.x << "," << at.y;
        EXPECT_NEAR(cuff->position().y, wrist->position().y, 0.05f) << at.x << "," << at.y;
    }
}

TEST(FloorTest, IsContaminatedFromTheFirstFrame) {
    test_support::TestWorld world;
    world.StepFrames(3);
    auto* floor = world.CreateObject("Floor")->AddComponent<Floor>();
    EXPECT_TRUE(floor->Contaminated);
    EXPECT_EQ(floor->ContaminatedBy.Get(), nullptr);
    // Exact equality holds because no frame runs between adding the floor and reading the clock.
    EXPECT_EQ(floor->ContaminatedTimeStamp, engine::Time::unscaledTime());
    world.StepFrames(1);
    EXPECT_TRUE(floor->Contaminated);
}

}  // namespace
}  // namespace kitchen_test
