/*
 * Drives single tweens frame by frame and checks the values they write, the order of their
 * callbacks and what ends them: completion, a kill by handle or id, or a lost target. FloatBox is
 * the usual target and counts writes, so a test can tell a tween that rests from one that rewrites
 * the same value. Expected numbers follow from the 1/60 s step, so 30 frames are half a second.
 * Awaiting a tween is covered through a small coroutine that stores the outcome.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/async/Task.h"

namespace engine::testing {
namespace {

// Unlike a tween with a fixed ease, this one keeps the default unless the test sets another. The
// lambdas capture this, so the box must not move while its tween can run.
struct FloatBox {
    float value = 0.0f;
    int writes = 0;
    Tween To(float end, float duration) {
        return Tweens::To<float>([this] { return value; },
                                 [this](const float& v) {
                                     value = v;
                                     ++writes;
                                 },
                                 end, duration);
    }
};

using Tweening = TweenTest;

TEST_F(Tweening, DelayThenDurationInFixedSteps) {
    FloatBox box;
    long startedAt = -1, completedAt = -1;
    auto t = box.To(10.0f, 1.0f)
                 .SetDelay(0.5f)
                 .SetEase(Ease::Linear)
                 .OnStart([&] { startedAt = Frame(); })
                 .OnComplete([&] { completedAt = Frame(); });

    // The 0.5 s delay ends on frame 30. One frame earlier neither OnStart nor the setter may have
    // run.
    Frames(29);
    EXPECT_EQ(startedAt, -1);
    EXPECT_EQ(box.writes, 0) << "nothing is written during the delay";
    Frames(1);
    EXPECT_EQ(startedAt, 30);
    // The frame that ends the delay already writes once, with the start value, because no time of
    // the tween itself has passed yet.
    EXPECT_NEAR(box.value, 0.0f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(box.value, 5.0f, 1e-3f);
    Frames(29);
    EXPECT_EQ(completedAt, -1);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(completedAt, 90);
    EXPECT_EQ(box.value, 10.0f) << "lands exactly on the end";
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    Frames(5);
    // Frames 30 to 90 inclusive write once each, which makes 61; the five frames after completion
    // add nothing.
    EXPECT_EQ(box.writes, 61);
}

TEST_F(Tweening, RelativeEndIsAnOffsetFromTheStart) {
    FloatBox box;
    box.value = 50.0f;
    // The offset is added to the value found at frame 30, not at creation: 100 + 200 = 300, where
    // the old start would give 250. The 90 frames cover the 0.5 s delay and the 1 s run.
    box.To(200.0f, 1.0f).SetRelative().SetDelay(0.5f);
    Frames(10);
    box.value = 100.0f;  // the start is read when the delay has passed
    Frames(80);
    EXPECT_EQ(box.value, 300.0f);
}

TEST_F(Tweening, FollowsItsEase) {
    FloatBox box;
    box.To(1.0f, 1.0f);  // the default ease
    FloatBox back;
    back.To(1.0f, 1.0f).SetEase(Ease::OutBack);
    Frames(30);
    // Halfway in time the default ease stands at 1 - 0.5 * 0.5 = 0.75. OutBack is already past its
    // end there, at about 1.088, so eased values may lie outside the range from start to end.
    EXPECT_NEAR(box.value, 0.75f, 1e-3f);
    EXPECT_NEAR(back.value, 1.0876975f, 1e-3f);
}

// Made during frame 1, a tween counts its time from then: three frames later it is done, not two.
TEST_F(Tweening, TimeCountsFromWhenItWasMade) {
    FloatBox box;
    long completedAt = -1;
    // The tween has to be made inside a tick to test this, so an Update callback creates it. The
    // frame check keeps later ticks from making more.
    FrameLoop::Add(FramePhase::Update, [&] {
        if (Frame() == 1) box.To(1.0f, 3.0f / 60.0f).OnComplete([&] { completedAt = Frame(); });
    });
    Frames(1);
    // The frame that creates the tween does not move it. Frames 2, 3 and 4 are its three steps, so
    // it completes on 4.
    EXPECT_EQ(box.writes, 0);
    Frames(3);
    EXPECT_EQ(completedAt, 4);
}

TEST_F(Tweening, Loops) {
    struct Case {
        int loops;
        LoopType type;
        // A backward yoyo loop runs from 10 to 0, so a quarter of the way in it reads 7.5. An even
        // number of yoyo loops therefore finishes at the start value, as the last case expects.
        std::vector<float> at_quarter;  // value at 0.25 s into each loop
        float end;
    };
    for (const auto& c : std::vector<Case>{
             {3, LoopType::Restart, {2.5f, 2.5f, 2.5f}, 10.0f},
             {3, LoopType::Yoyo, {2.5f, 7.5f, 2.5f}, 10.0f},
             {2, LoopType::Yoyo, {2.5f, 7.5f}, 0.0f},
         }) {
        FloatBox box;
        int steps = 0;
        box.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        for (std::size_t i = 0; i < c.at_quarter.size(); ++i) {
            // Fifteen frames reach the quarter point and 45 more finish the loop, so each pass of
            // this inner loop begins exactly on a loop boundary.
            Frames(15);
            EXPECT_NEAR(box.value, c.at_quarter[i], 1e-3f) << c.loops << " loops, loop " << i;
            Frames(45);
        }
        EXPECT_EQ(box.value, c.end);
        // The final loop also reports a step, in addition to completing the tween.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

TEST_F(Tweening, EndlessLoopsRunUntilKilled) {
    FloatBox box;
    int steps = 0;
    bool completed = false;
    auto t = box.To(10.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { completed = true; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    // 630 frames are ten whole loops and half of the eleventh. Counted from 0 that is loop 10, an
    // even one, so it runs forwards and stands at 5.
    Frames(600 + 30);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(steps, 10);
    EXPECT_NEAR(box.value, 5.0f, 1e-3f);
    // Completing an endless tween ends the loop it plays: loop 10 plays forwards.
    t.Kill(true);
    EXPECT_TRUE(completed);
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, CallbackOrder) {
    FloatBox box;
    std::vector<std::string> events;
    box.To(1.0f, 3.0f / 60.0f)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("complete"); })
        .OnKill([&] { events.push_back("kill"); });
    // Two frames more than the tween needs, to show that nothing fires again after "kill". OnKill
    // also runs when a tween ends by completing.
    Frames(5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start", "update", "update", "update", "step", "complete", "kill"}));
}

TEST_F(Tweening, KillWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float value;
        bool started, completed;
    };
    // Killing during the delay leaves the value alone and reports only the kill. With completion
    // the tween jumps to its end and still fires OnStart, although its delay had not passed.
    for (const auto& c : std::vector<Case>{{false, 0.0f, false, false}, {true, 4.0f, true, true}}) {
        FloatBox box;
        bool started = false, completed = false, killed = false;
        auto t = box.To(4.0f, 1.0f)
                     .SetDelay(1.0f)
                     .OnStart([&] { started = true; })
                     .OnComplete([&] { completed = true; })
                     .OnKill([&] { killed = true; });
        Frames(10);  // still in its delay
        t.Kill(c.complete);
        EXPECT_EQ(box.value, c.value);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(completed, c.completed);
        EXPECT_TRUE(killed);
        EXPECT_FALSE(t.IsActive());
        Frames(100);
        EXPECT_EQ(box.value, c.value) << "a killed tween writes nothing more";
    }
}

TEST_F(Tweening, PauseAndPlayById) {
    // The frying core temperature: 0 to 90 over 50 s, out-cubic; 74 is passed after about 21.9 s.
    float temperature = 0.0f;
    Tweens::Float(0.0f, 90.0f, 50.0f, [&](float v) { temperature = v; })
        .SetEase(Ease::OutCubic)
        .SetId("frying");
    FloatBox other;
    other.To(1.0f, 100.0f).SetId("other");

    Frames(600);
    const float at10 = temperature;
    // 600 frames are 10 of 50 s, so 0.2 of the time: 90 * (1 - 0.8^3) is about 43.9.
    EXPECT_NEAR(at10, 90.0f * (1.0f - std::pow(0.8f, 3.0f)), 0.01f);
    // Pause, Play and Kill return how many tweens the id matched. The tween with the other id
    // keeps running.
    EXPECT_EQ(Tweens::Pause("frying"), 1);
    Frames(300);
    EXPECT_EQ(temperature, at10);
    EXPECT_GT(other.value, 0.0f);
    EXPECT_TRUE(Tweens::IsTweening("frying")) << "a paused tween is still alive";

    EXPECT_EQ(Tweens::Play("frying"), 1);
    int frames = 0;
    // The frame limit stops the test from hanging if the temperature never reaches 74.
    while (temperature < 74.0f && frames < 60 * 60) {
        Frames(1);
        ++frames;
    }
    // 74 / 90 of the way on an out-cubic curve is at about 0.4377 of the time, or 21.9 s. The 600
    // frames before the pause are added, the 300 paused ones are not.
    EXPECT_NEAR(600 + frames, 60 * 21.9, 3) << "the five paused seconds do not count";

    EXPECT_EQ(Tweens::Pause("nothing"), 0);
    EXPECT_EQ(Tweens::Kill("frying"), 1);
    EXPECT_FALSE(Tweens::IsTweening("frying"));
    EXPECT_TRUE(Tweens::IsTweening("other"));
    const float killedAt = temperature;
    Frames(60);
    EXPECT_EQ(temperature, killedAt);
}

TEST_F(Tweening, KillByIdCanComplete) {
    FloatBox a, b;
    int completions = 0;
    a.To(3.0f, 5.0f).SetId("slide").OnComplete([&] { ++completions; });
    b.To(6.0f, 5.0f).SetId("slide").OnComplete([&] { ++completions; });
    Frames(10);
    // An id may be shared, and one call finishes both tweens long before their 5 s are over,
    // running each OnComplete.
    EXPECT_EQ(Tweens::Kill("slide", true), 2);
    EXPECT_EQ(a.value, 3.0f);
    EXPECT_EQ(b.value, 6.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(Tweening, CallbacksMayKillAndMakeTweens) {
    FloatBox self, victim, spawned;
    Tween victimTween = victim.To(1.0f, 1.0f);
    // Declared before it is assigned so that the callback can capture it by reference and kill its
    // own tween.
    Tween selfTween;
    selfTween = self.To(1.0f, 1.0f).OnUpdate([&] {
        // OnUpdate runs after the write, so this branch is taken in frame 2. It removes and adds
        // tweens while the update is still in progress, which must not disturb that update.
        if (self.writes == 2) {
            selfTween.Kill();
            victimTween.Kill();
            spawned.To(1.0f, 1.0f);
            Tweens::Kill("none");
        }
    });
    Frames(3);
    EXPECT_FALSE(selfTween.IsActive());
    EXPECT_FALSE(victimTween.IsActive());
    EXPECT_EQ(self.writes, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    EXPECT_EQ(spawned.writes, 1) << "made during frame 2, it moves from frame 3";
}

// The tween handle is taken by value and so lives in the coroutine, while outcome is a reference
// that must outlive the task. An empty outcome means the await has not resumed.
Task<void> Await(Tween tween, std::optional<bool>& outcome) {
    outcome = co_await tween.AwaitCompletion();
}

TEST_F(Tweening, AwaitCompletion) {
    FloatBox box;
    std::optional<bool> done, killed, none;
    auto doneTask = Await(box.To(1.0f, 0.5f), done);
    Tween victim = box.To(1.0f, 5.0f);
    auto killedTask = Await(victim, killed);
    // An empty handle has nothing to wait for, so the await yields false without a frame being
    // stepped.
    auto noneTask = Await(Tween{}, none);
    EXPECT_EQ(none, false);

    Frames(29);
    EXPECT_FALSE(done.has_value());
    Frames(1);
    EXPECT_EQ(done, true);
    EXPECT_TRUE(doneTask.IsCompleted());

    EXPECT_FALSE(killed.has_value());
    // The awaiting coroutine resumes inside Kill itself: the outcome is checked with no frame in
    // between.
    victim.Kill();
    EXPECT_EQ(killed, false) << "a killed tween releases its awaiters instead of leaving them hanging";

    std::optional<bool> late;
    auto lateTask = Await(victim, late);
    EXPECT_EQ(late, false);
    EXPECT_TRUE(victim.AsTask().IsCompleted());
}

TEST_F(Tweening, DiesWithItsTarget) {
    FloatBox box;
    bool alive = true, completed = false;
    std::optional<bool> outcome;
    // A link that returns false ends the tween as a kill without completion, so OnComplete stays
    // silent and the awaiter receives false.
    auto t = box.To(1.0f, 1.0f).SetLink([&] { return alive; }).OnComplete([&] { completed = true; });
    auto task = Await(t, outcome);
    Frames(10);
    const int writes = box.writes;
    alive = false;
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(box.writes, writes) << "the gone target is not touched";
    EXPECT_FALSE(completed);
    EXPECT_EQ(outcome, false);
    // Completing a tween whose target is gone does not touch it either.
    FloatBox other;
    auto u = other.To(1.0f, 1.0f).SetLink([] { return false; });
    u.Kill(true);
    EXPECT_EQ(other.writes, 0);
}

TEST_F(Tweening, ScaledOrRealTime) {
    FloatBox scaled, real;
    scaled.To(1.0f, 1.0f).SetEase(Ease::Linear);
    real.To(1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    // At half speed 30 frames give the scaled tween 0.25 s while the other gets 0.5 s. At scale 0
    // the first stands still and the second reaches its end.
    Time::setTimeScale(0.5f);
    Frames(30);
    EXPECT_NEAR(scaled.value, 0.25f, 1e-3f);
    EXPECT_NEAR(real.value, 0.5f, 1e-3f);
    Time::setTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(scaled.value, 0.25f, 1e-3f);
    EXPECT_EQ(real.value, 1.0f);
}

TEST_F(Tweening, PunchReturnsToItsStart) {
    struct Case {
        int vibrato;
        float elasticity;
        float highest, lowest;
    };
    // The first swing goes to 2 + 0.9 = 2.9. The opposite swing needs both a second vibrato and
    // elasticity: with 2 and 1.0 it goes half as far, to 2 - 0.45 = 1.55; in the other two cases v
    // never drops below its start.
    for (const auto& c :
         std::vector<Case>{{1, 1.0f, 2.9f, 2.0f}, {2, 0.0f, 2.9f, 2.0f}, {2, 1.0f, 2.9f, 1.55f}}) {
        float v = 2.0f;
        float hi = v, lo = v;
        Tweens::Punch<float>([&] { return v; }, [&](const float& x) { v = x; }, 0.9f, 1.0f, c.vibrato,
                             c.elasticity)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                hi = std::max(hi, v);
                lo = std::min(lo, v);
            });
        // One frame beyond the 60 of the punch, after which v must equal its start exactly.
        Frames(61);
        EXPECT_EQ(v, 2.0f);
        EXPECT_NEAR(hi, c.highest, 0.01f) << c.vibrato << "/" << c.elasticity;
        EXPECT_NEAR(lo, c.lowest, 0.01f) << c.vibrato << "/" << c.elasticity;
    }
}

TEST_F(Tweening, ValueAndZeroDuration) {
    std::vector<float> values;
    Tweens::Value<float>(0.0f, 3.0f, 3.0f / 60.0f, [&](const float& v) {
        values.push_back(v);
    }).SetEase(Ease::Linear);
    FloatBox instant;
    instant.To(5.0f, 0.0f);
    Frames(4);
    // The start value is not written: the first step already delivers 1.0, and the fourth frame
    // adds nothing. A zero duration still performs exactly one write, of the end value.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 1.0f, 1e-4f);
    EXPECT_NEAR(values[1], 2.0f, 1e-4f);
    EXPECT_EQ(values[2], 3.0f);
    EXPECT_EQ(instant.value, 5.0f);
    EXPECT_EQ(instant.writes, 1);
}

}  // namespace
}  // namespace engine::testing
