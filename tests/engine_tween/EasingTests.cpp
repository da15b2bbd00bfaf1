/*
 * Checks the easing curves in three ways that support each other: sampled values fix the shape,
 * end checks fix the range, and symmetry checks cover many points between the samples. Punch is
 * tested apart, since it returns to 0 at the end where the eases reach 1. The functions are called
 * with plain arguments and the tests share only a constant list, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Easing.h"

namespace engine {
namespace {

// Kept by hand: a curve left out here is silently skipped by the end-point test. A new family also
// needs its row in FamiliesMirrorEachOther and samples in KnownValues.
const std::vector<Ease> kAll = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Samples can be worked out by hand: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 it
    // is 1 - 2 * 0.25^2 = 0.875. InExpo at 0.5 is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125. The Back and
    // Elastic rows go below 0 or above 1 on purpose, so results must not be clamped to that range.
    for (const auto& c : std::vector<Case>{
             {Ease::Linear, 0.5f, 0.5f},
             {Ease::Linear, 0.25f, 0.25f},
             {Ease::InSine, 0.5f, 0.2928932f},
             {Ease::OutSine, 0.5f, 0.7071068f},
             {Ease::InOutSine, 0.25f, 0.1464466f},
             {Ease::InQuad, 0.5f, 0.25f},
             {Ease::OutQuad, 0.5f, 0.75f},
             {Ease::InOutQuad, 0.25f, 0.125f},
             {Ease::InOutQuad, 0.75f, 0.875f},
             {Ease::InCubic, 0.5f, 0.125f},
             {Ease::OutCubic, 0.5f, 0.875f},
             {Ease::InOutCubic, 0.25f, 0.0625f},
             {Ease::InQuart, 0.5f, 0.0625f},
             {Ease::OutQuart, 0.5f, 0.9375f},
             {Ease::InOutQuart, 0.25f, 0.03125f},
             {Ease::InQuint, 0.5f, 0.03125f},
             {Ease::OutQuint, 0.5f, 0.96875f},
             {Ease::InOutQuint, 0.25f, 0.015625f},
             {Ease::InExpo, 0.5f, 0.03125f},
             {Ease::OutExpo, 0.5f, 0.96875f},
             {Ease::InOutExpo, 0.25f, 0.015625f},
             {Ease::InOutExpo, 0.5f, 0.5f},
             {Ease::InCirc, 0.5f, 0.1339746f},
             {Ease::OutCirc, 0.5f, 0.8660254f},
             {Ease::InOutCirc, 0.25f, 0.0669873f},
             {Ease::InBack, 0.5f, -0.0876975f},
             {Ease::OutBack, 0.5f, 1.0876975f},
             {Ease::InOutBack, 0.25f, -0.0996818f},
             {Ease::InElastic, 0.5f, -0.015625f},
             {Ease::OutElastic, 0.5f, 1.015625f},
             {Ease::InOutElastic, 0.25f, 0.0119694f},
             {Ease::OutBounce, 0.25f, 0.47265625f},
             {Ease::OutBounce, 0.5f, 0.765625f},
             {Ease::OutBounce, 0.9f, 0.988125f},
             {Ease::InBounce, 0.5f, 0.234375f},
             {Ease::InOutBounce, 0.25f, 0.1171875f},
         })
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << Easing::Name(c.ease) << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        // Exact equality matters here. The plain formula 2^(10t - 10) for InExpo gives about
        // 0.00098 at t = 0, a leftover that a loose tolerance could hide.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << Easing::Name(e);
        // Outside the range the ends hold.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f) << Easing::Name(e);
    }
}

// Out curves are In curves played backwards, and InOut curves are point-symmetric about the middle;
// a wrong constant or sign in any of them breaks one of these.
TEST(Easing, FamiliesMirrorEachOther) {
    const std::vector<std::vector<Ease>> families = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    // The order within a row is part of the check: f[0] is In, f[1] is Out and f[2] is InOut.
    for (const auto& f : families) {
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // With the quad family at t = 0.25: Out gives 0.4375, and 1 - In(0.75) = 1 - 0.5625 =
            // 0.4375. For InOut, 0.125 at 0.25 and 0.875 at 0.75 add up to 1.
            EXPECT_NEAR(Easing::Evaluate(f[1], t), 1.0f - Easing::Evaluate(f[0], 1.0f - t), 1e-5f)
                << Easing::Name(f[1]) << " at " << t;
            EXPECT_NEAR(Easing::Evaluate(f[2], t) + Easing::Evaluate(f[2], 1.0f - t), 1.0f, 1e-5f)
                << Easing::Name(f[2]) << " at " << t;
        }
    }
}

TEST(Easing, DefaultIsOutQuad) {
    EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

TEST(Easing, PunchSwingsAndSettles) {
    // One swing: out to the full punch in the middle, back to the start at the end.
    EXPECT_FLOAT_EQ(Easing::Punch(0.5f, 1, 1.0f), 1.0f);
    // Both ends are compared exactly, so a punched value returns to its start without a remainder.
    EXPECT_EQ(Easing::Punch(0.0f, 1, 1.0f), 0.0f);
    EXPECT_EQ(Easing::Punch(1.0f, 1, 1.0f), 0.0f);
    // Two swings: the second goes the other way, at half the amplitude, scaled by elasticity.
    EXPECT_FLOAT_EQ(Easing::Punch(0.25f, 2, 1.0f), 1.0f);
    // The second of two swings peaks at t = 0.75. Half the amplitude in the other direction gives
    // -0.5 at elasticity 1, and -0.25 at elasticity 0.5.
    EXPECT_FLOAT_EQ(Easing::Punch(0.75f, 2, 1.0f), -0.5f);
    EXPECT_FLOAT_EQ(Easing::Punch(0.75f, 2, 0.5f), -0.25f);
    // Elasticity 0 cancels the backward swings, so even five swings never go below the start.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) EXPECT_GE(Easing::Punch(t, 5, 0.0f), 0.0f) << t;
}

}  // namespace
}  // namespace engine
