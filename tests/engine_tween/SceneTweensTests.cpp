/*
 * Checks tweens that drive scene objects: moving, scaling, rotating and punching transforms, and
 * what becomes of a tween when its object is destroyed or motion is reduced. Tests create objects,
 * start tweens on them, advance a counted number of frames and read the transforms back. Sixty
 * frames make one second, so the frame counts follow directly from the durations. Scenes, tweens
 * and the reduced-motion setting are shared by the whole process, which is why they are reset
 * around and inside the tests.
 */
#include <optional>

#include "TweenFixture.h"
#include "engine/async/Task.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/tween/SceneTweens.h"

namespace engine::testing {
namespace {

class SceneTweens : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        // Starts without objects that other tests of the same program may have left in a scene.
        SceneManager::Reset();
    }
    void TearDown() override {
        // The base class goes first, while the objects its tweens refer to still exist; the scenes
        // are cleared after it.
        TweenTest::TearDown();
        SceneManager::Reset();
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    // Compares axis by axis, so a failure shows which component is off.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(SceneTweens, MoveScaleAndRotate) {
    auto* parent = SceneObject::Create("Counter");
    // An offset parent makes local and world positions differ by 100 in x, so a mix-up of the two
    // shows in the numbers.
    parent->transform()->SetLocalPosition({100.0f, 0.0f, 0.0f});
    auto* plate = SceneObject::Create("Plate", parent->transform());
    auto* button = SceneObject::Create("Button");
    // A depth other than zero reveals a move in x that overwrites the other axes.
    button->transform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
    Transform& p = *plate->transform();
    Transform& b = *button->transform();

    Tweens::MoveLocalX(p, 200.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocalY(p, -10.0f, 0.5f).SetEase(Ease::Linear);  // side by side with the x tween
    Tweens::MoveX(b, 10.0f, 1.0f);
    Tweens::Scale(b, 2.0f, 1.0f);
    Tweens::RotateLocal(b, 90.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Half a second in, the linear x tween is at 200 * 0.5 = 100, while the y tween of 0.5 s has
    // just ended. The tweens without a linear ease are compared at their end, where the curve no
    // longer matters.
    ExpectNear(p.localPosition(), {100.0f, -10.0f, 0.0f}, "half-way in x, y done");
    EXPECT_NEAR(b.localRotation(), 45.0f, 1e-3f);
    Frames(30);
    ExpectNear(p.position(), {300.0f, -10.0f, 0.0f}, "world = parent + local");
    ExpectNear(b.position(), {10.0f, 0.0f, 5.0f}, "only x moved");
    ExpectNear(b.localScale(), {2.0f, 2.0f, 2.0f}, "uniform scale");

    // The target is a world position under a parent at x = 100, so the local x has to become 0 -
    // 100 = -100.
    Tweens::Move(p, {0.0f, 0.0f, 1.0f}, 0.5f);
    Frames(30);
    ExpectNear(p.position(), {0.0f, 0.0f, 1.0f}, "world move under a parent");
    ExpectNear(p.localPosition(), {-100.0f, 0.0f, 1.0f}, "world move under a parent");
    // Finished tweens leave the manager by themselves, with no call to kill them.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// A star of the results screen: punched by 0.9 for 0.3 s, one swing, elasticity 1, in-cubic.
TEST_F(SceneTweens, PunchScaleSettlesBack) {
    auto* star = SceneObject::Create("Star");
    Transform& t = *star->transform();
    // The peak falls somewhere between start and end, so it is tracked on updates instead of being
    // read after the run.
    float highest = 0.0f;
    Tweens::PunchScale(t, {0.9f, 0.9f, 0.9f}, 0.3f, 1, 1.0f).SetEase(Ease::InCubic).OnUpdate([&] {
        highest = std::max(highest, t.localScale().x);
    });
    // 0.3 s at 60 frames a second is 18 frames, the full length of the punch.
    Frames(18);
    // From scale 1 a punch of 0.9 peaks near 1.9; the limit is lower because a frame need not land
    // right on the peak.
    EXPECT_GT(highest, 1.8f);
    // Compared exactly: a punch must give back its starting value without a rounding remainder, or
    // repeated punches would slowly change the size.
    EXPECT_EQ(t.localScale(), Vector3::one());
}

TEST_F(SceneTweens, ColourFadeThroughMembers) {
    struct Tinted {
        Color color{1.0f, 1.0f, 1.0f, 0.0f};
    } sprite;
    Tweens::To<Color>([&] { return sprite.color; }, [&](const Color& c) { sprite.color = c; },
                      Color{1.0f, 1.0f, 0.0f, 1.0f}, 1.0f)
        .SetEase(Ease::Linear);
    auto* obj = SceneObject::Create("Needle");
    // The same kind of tween, given a getter and a setter as member pointers instead of two
    // lambdas.
    Tweens::To(*obj->transform(), &Transform::localScale, &Transform::SetLocalScale,
               Vector3{0.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    Frames(30);
    // Half-way, blue has fallen from 1 to 0.5 and alpha has risen from 0 to 0.5, so channels
    // moving in opposite directions are both covered.
    EXPECT_NEAR(sprite.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(sprite.color.a, 0.5f, 1e-3f);
    ExpectNear(obj->transform()->localScale(), {0.5f, 0.5f, 0.5f}, "member tween");
}

// The outcome stays empty until the tween ends, which tells "still waiting" from "ended without
// completing" (false). It is held by reference, so the caller's variable must outlive the
// coroutine.
Task<void> Await(Tween tween, std::optional<bool>& outcome) {
    outcome = co_await tween.AwaitCompletion();
}

TEST_F(SceneTweens, DieWithTheirObject) {
    auto* button = SceneObject::Create("LeaveKitchenButton");
    auto* cat = SceneObject::Create("Cat");
    bool completed = false;
    std::optional<bool> outcome;
    auto slide = Tweens::MoveLocalY(*button->transform(), 150.0f, 1.0f).OnComplete([&] { completed = true; });
    auto task = Await(slide, outcome);
    auto pulse = Tweens::NewSequence();
    // The sequence begins with a one-second pause, so after ten frames it has not yet touched the
    // button. It must die with the object all the same.
    pulse.AppendInterval(1.0f).Append(Tweens::Scale(*button->transform(), 1.07f, 0.5f));
    pulse.SetLoops(-1, LoopType::Yoyo).SetId("loopLeave");
    auto other = Tweens::Scale(*cat->transform(), 2.0f, 1.0f);

    Frames(10);
    Destroy(button);  // goes at the end of this frame
    Frames(1);
    EXPECT_TRUE(slide.IsActive()) << "the object was there during the whole frame";
    // The tweens notice in the frame after the one in which the object went.
    Frames(1);
    EXPECT_FALSE(slide.IsActive());
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_FALSE(Tweens::IsTweening("loopLeave"));
    EXPECT_FALSE(completed);
    // The awaiter is resumed with false instead of waiting forever, and OnComplete stays silent.
    EXPECT_EQ(outcome, false);
    EXPECT_TRUE(other.IsActive());
    // Takes the cat's tween past its 60 frames, 12 of which have already run.
    Frames(60);
    ExpectNear(cat->transform()->localScale(), {2.0f, 2.0f, 2.0f}, "others carry on");
}

// Reduced motion: what a tween shows stands still, and everything it tells happens on the same
// frame as with motion. Run the same set of tweens both ways and compare the callback frames.
TEST_F(SceneTweens, ReducedMotionHoldsVisualTweensStillButKeepsEveryCallbackOnItsFrame) {
    // Sample i of the three lists is taken after frame i + 1, so both runs can be compared index
    // by index.
    struct Run {
        std::vector<std::pair<std::string, long>> calls;
        std::vector<Vector3> slideAt, pulseAt;
        std::vector<float> valueAt;
    };
    auto play = [&](bool reduced) {
        // The recorded calls carry frame numbers, so both runs have to begin from the same state
        // to be comparable.
        Tweens::KillAll();
        FrameLoop::Reset();
        SceneManager::Reset();
        ReducedMotion::Set(reduced);
        Run run;
        // The callbacks below copy this lambda, but the copies still write into the local run.
        auto note = [&run](std::string what) { run.calls.emplace_back(std::move(what), Frame()); };
        auto* panel = SceneObject::Create("Panel");
        auto* star = SceneObject::Create("Star");
        auto* ray = SceneObject::Create("Ray");
        panel->transform()->SetLocalPosition({0.0f, 850.0f, 0.0f});
        Tweens::MoveLocalY(*panel->transform(), -300.0f, 1.0f)
            .SetDelay(0.25f)
            .OnStart([=] { note("slide start"); })
            .OnComplete([=] { note("slide end"); });
        Tweens::PunchScale(*star->transform(), {0.9f, 0.9f, 0.9f}, 0.3f, 1, 1.0f).OnComplete([=] {
            note("punch end");
        });
        Tweens::Scale(*ray->transform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([=] {
            note("pulse");
        });
        float value = 0.0f;  // a value tween is the game's own state: it runs on
        Tweens::Float(0.0f, 10.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            run.slideAt.push_back(panel->transform()->localPosition());
            run.pulseAt.push_back(ray->transform()->localScale());
            run.valueAt.push_back(value);
        }
        ExpectNear(star->transform()->localScale(), Vector3::one(), "the punch settles either way");
        // The pulse loops forever and its callback refers to the local run, so it has to be killed
        // before this function returns.
        Tweens::KillAll();
        // The setting is global and would otherwise still be on for the tests that follow.
        ReducedMotion::Set(false);
        return run;
    };
    Run moving = play(false);
    Run still = play(true);

    EXPECT_EQ(still.calls, moving.calls);
    EXPECT_EQ(still.valueAt, moving.valueAt);
    // Guards against two empty lists comparing equal. In 90 frames the slide and the punch give
    // three calls, and a pulse stepping every 30 frames adds two or three more.
    EXPECT_GE(moving.calls.size(), 5u);
    // With motion the panel slides through the positions in between; reduced, it waits out its
    // delay where it was and then stands at its end; the pulse never leaves its start.
    EXPECT_GT(moving.slideAt[30].y, -300.0f + 1.0f);
    for (std::size_t i = 0; i < still.slideAt.size(); ++i) {
        const float y = still.slideAt[i].y;
        EXPECT_TRUE(y == 850.0f || y == -300.0f) << "frame " << i << ": " << y;
        ExpectNear(still.pulseAt[i], Vector3::one(), "pulse");
    }
    // With motion the pulse is away from its start at this sample, so the still run above is not
    // passing merely because nothing pulses.
    EXPECT_NE(moving.pulseAt[20].x, 1.0f);
}

}  // namespace
}  // namespace engine::testing
