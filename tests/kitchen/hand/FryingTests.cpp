// Frying: the temperature curve, when the chicken becomes safe, pausing and resuming.
#include "tests/kitchen/hand/KitchenFixture.h"

#include "engine/tween/Tweens.h"

namespace kitchen_test {
namespace {

// Stands in for a pan on a stove: while on, it fries its food every frame, as the pan does.
class Hob : public engine::Component {
public:
    engine::Ref<Chicken> food;
    bool on = false;

    void TurnOn() {
        on = true;
        if (auto* f = food.Get()) f->BeginCalculateTemp();
    }
    void TurnOff() {
        on = false;
        if (auto* f = food.Get()) f->PauseFrying();
    }

protected:
    void Update() override {
        if (auto* f = food.Get(); f && on) f->FryFryable();
    }
};

Hob* HobFor(Kitchen& k) {
    auto* hob = k.world.CreateWith<Hob>("Hob");
    hob->food = k.chicken;
    return hob;
}

TEST(Frying, TheChickenIsSafeOnceItsCorePasses74AfterAbout22Seconds) {
    Kitchen k;
    Hob* hob = HobFor(k);
    hob->on = true;
    int frames = 0;
    ASSERT_TRUE(k.world.StepUntil([&] {
        ++frames;
        return k.chicken->IsFried;
    }));
    const double seconds = (frames - 1) * k.step();  // the condition is asked once before the first frame
    EXPECT_NEAR(seconds, 21.9, 0.1);
    EXPECT_TRUE(engine::Tweens::IsTweening(Chicken::kFryingId));
    EXPECT_GT(k.chicken->temperature, 74.0f);
    EXPECT_LT(k.chicken->temperature, 74.1f);
    EXPECT_FALSE(k.chicken->Contaminated);
    EXPECT_EQ(k.chicken->ContaminatedBy.Get(), nullptr);
    EXPECT_TRUE(k.chicken->IsDone);
    EXPECT_TRUE(k.chicken->IsFrying);

    // Browned, the raw dots gone, the grill stripes showing.
    engine::Color meat = k.chicken->rawMeat->color;
    EXPECT_NEAR(meat.r, Chicken::kBrownedColor.r, 0.02f);
    EXPECT_NEAR(meat.b, Chicken::kBrownedColor.b, 0.02f);
    EXPECT_NEAR(k.chicken->dots->color.a, 0.0f, 0.02f);
    EXPECT_NEAR(k.chicken->stripes->color.a, 1.0f, 0.02f);

    // It keeps heating up to maxTemp at 50 s, fried for good.
    k.world.StepSeconds(29.0);
    EXPECT_NEAR(k.chicken->temperature, 90.0f, 1e-3f);
    EXPECT_TRUE(k.chicken->IsFried);
}

TEST(Frying, StoppedJustBelow74ItStaysContaminatedButServableAndResumesWhereItStopped) {
    Kitchen k;
    Hob* hob = HobFor(k);
    hob->on = true;
    ASSERT_TRUE(k.world.StepUntil([&] { return k.chicken->temperature > 73.9f; }));
    hob->TurnOff();
    const float stopped = k.chicken->temperature;
    ASSERT_LT(stopped, 74.0f);
    k.world.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(k.chicken->temperature, stopped);
    EXPECT_TRUE(k.chicken->Contaminated);
    EXPECT_FALSE(k.chicken->IsFried);
    EXPECT_TRUE(k.chicken->IsDone);

    hob->TurnOn();
    k.world.StepFrames(2);
    EXPECT_GE(k.chicken->temperature, stopped);
    EXPECT_LT(k.chicken->temperature, 74.1f);
    ASSERT_TRUE(k.world.StepUntil([&] { return k.chicken->IsFried; }, 120));
    EXPECT_FALSE(k.chicken->Contaminated);
}

TEST(Frying, TakingTheChickenOffTheHeatPausesItAndTellsTheThermometer) {
    Kitchen k;
    Hob* hob = HobFor(k);
    hob->on = true;
    int removed = 0;
    k.chicken->OnFryableRemovedFromStove.Add([&] { ++removed; });
    k.world.StepSeconds(10.0);
    ASSERT_TRUE(k.chicken->IsFrying);
    hob->on = false;  // the chicken itself is lifted out of the pan
    k.TakeInHand(*k.chicken);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(k.chicken->IsFrying);
    const float lifted = k.chicken->temperature;
    EXPECT_GT(lifted, 40.0f);
    k.world.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(k.chicken->temperature, lifted);

    // Back on the heat: the pan's first fry resumes the same animation.
    hob->on = true;
    k.world.StepSeconds(1.0);
    EXPECT_GT(k.chicken->temperature, lifted);
    EXPECT_LT(k.chicken->temperature, lifted + 4.0f);  // about 3.5 degrees a second at this point
}

TEST(Frying, RinsingChickenDoesNothing) {
    Kitchen k;
    k.chicken->Rinse();
    EXPECT_FALSE(k.chicken->IsClean);
    EXPECT_TRUE(k.chicken->Contaminated);
}

}  // namespace
}  // namespace kitchen_test
