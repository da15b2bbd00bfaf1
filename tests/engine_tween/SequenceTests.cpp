/*
 * Builds sequences from tweens, callbacks, intervals and other sequences, plays them in 1/60 s
 * frames and compares values and callback frames with the planned timeline. Value supplies the
 * tweens and counts their writes, which shows when a child really starts moving. A sequence is
 * assembled before its first frame, because later additions are refused. Seconds times 60 give the
 * frame counts used throughout.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using Sequences = TweenTest;

// The tween's getter, setter and link capture this, so a Value must stay at one address while its
// tweens can run. The linear ease makes expected values plain fractions of time.
struct Value {
    float v = 0.0f;
    int writes = 0;
    bool alive = true;
    Tween To(float end, float duration) {
        return Tweens::To<float>([this] { return v; },
                                 [this](const float& x) {
                                     v = x;
                                     ++writes;
                                 },
                                 end, duration)
            .SetEase(Ease::Linear)
            .SetLink([this] { return alive; });
    }
};

TEST_F(Sequences, OrderOfTweensAndCallbacks) {
    Value x, y, z;
    std::vector<std::string> log;
    // The returned callback copies its label, because the parameter is gone by the time it runs;
    // the frame number is read at that later moment.
    auto note = [&](std::string what) {
        return [&log, what] { log.push_back(what + "@" + std::to_string(Frame())); };
    };

    // Resulting timeline in seconds: x 0 to 1, y 0.5 to 1, callback at 1, second x 1 to 2 with z 1
    // to 1.5 beside it, callback at 1.5. The end is 2.0, or frame 120.
    auto s = Tweens::NewSequence();
    s.Append(x.To(1.0f, 1.0f).OnComplete(note("x1")))
        .AppendCallback(note("after x1"))
        .Append(x.To(3.0f, 1.0f).OnStart(note("x2 start")))
        .Join(z.To(1.0f, 0.5f))
        .Insert(0.5f, y.To(1.0f, 0.5f).OnComplete(note("y")))
        .InsertCallback(1.5f, note("mid x2"))
        .OnComplete(note("done"));
    EXPECT_DOUBLE_EQ(s.Duration(), 2.0);
    EXPECT_EQ(Tweens::ActiveCount(), 1u) << "the children run inside the sequence";

    Frames(45);
    EXPECT_NEAR(x.v, 0.75f, 1e-3f);
    EXPECT_NEAR(y.v, 0.5f, 1e-3f);
    EXPECT_EQ(z.writes, 0) << "the joined tween waits for the second x tween";
    Frames(45);
    // The second x tween starts from where the first one ended.
    EXPECT_NEAR(x.v, 2.0f, 1e-3f);
    EXPECT_EQ(z.v, 1.0f);
    Frames(30);
    EXPECT_EQ(x.v, 3.0f);
    // Four entries share frame 60. y precedes "after x1" although it was added later, since it
    // sits at 0.5 on the timeline and the callback at 1.0.
    EXPECT_EQ(log, (std::vector<std::string>{"x1@60", "y@60", "after x1@60", "x2 start@60", "mid x2@90",
                                             "done@120"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, IntervalsAndDelayedCalls) {
    Value x;
    std::vector<long> calls;
    auto s = Tweens::NewSequence();
    // The delay holds back the whole sequence: 0.5 + 1.0 s put the first write on frame 90, and
    // 0.5 s of tween end on frame 120.
    s.AppendInterval(1.0f).Append(x.To(1.0f, 0.5f)).SetDelay(0.5f);
    Tweens::DelayedCall(0.25f, [&] { calls.push_back(Frame()); });
    Frames(89);
    EXPECT_EQ(x.writes, 0);
    Frames(1);
    EXPECT_EQ(x.writes, 1);
    Frames(30);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(calls, std::vector<long>{15});
}

// The pulse of the kitchen's end buttons: a 1 s pause, then up to 1.07 over 0.5 s, forward and back
// forever.
TEST_F(Sequences, EndlessYoyoPulse) {
    Value scale;
    scale.v = 1.0f;
    auto pulse = Tweens::NewSequence();
    pulse.AppendInterval(1.0f).Append(scale.To(1.07f, 0.5f).SetEase(Ease::InCubic));
    // One pass lasts 1.5 s, or 90 frames, so forward plus backward repeats after 180: the top at
    // 90 comes again at 270.
    pulse.SetLoops(-1, LoopType::Yoyo).SetId("loopLeave");

    struct Sample {
        int frame;
        float scale;
    };
    int at = 0;
    for (const auto& s : std::vector<Sample>{
             {60, 1.0f},       // the pause
             {75, 1.00875f},   // half-way up (in-cubic: 1/8 of the way)
             {90, 1.07f},      // top
             {105, 1.00875f},  // coming down
             {120, 1.0f},      // down; the pause plays backwards, then forwards again
             {240, 1.0f},
             {270, 1.07f},  // top again
         }) {
        Frames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(scale.v, s.scale, 1e-4f) << "frame " << s.frame;
    }
    EXPECT_EQ(Tweens::Kill("loopLeave"), 1);
    Frames(30);
    EXPECT_NEAR(scale.v, 1.07f, 1e-4f);
}

TEST_F(Sequences, RestartLoopsReplayFromTheStart) {
    Value x;
    int starts = 0;
    auto s = Tweens::NewSequence();
    // Each pass takes 120 frames. Frame 135 is 15 frames into the second, where x is 0.25 because
    // the first tween reuses its original start of 0 instead of the 2 just reached.
    s.AppendCallback([&] { ++starts; }).Append(x.To(1.0f, 1.0f)).Append(x.To(2.0f, 1.0f)).SetLoops(2);
    Frames(90);
    EXPECT_NEAR(x.v, 1.5f, 1e-3f);
    Frames(45);
    EXPECT_NEAR(x.v, 0.25f, 1e-3f) << "the second loop starts again from 0";
    EXPECT_EQ(starts, 2);
    Frames(105);
    EXPECT_EQ(x.v, 2.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, NestedSequencesAndCompleting) {
    Value a, b;
    std::vector<std::string> log;
    auto inner = Tweens::NewSequence();
    inner.Append(a.To(1.0f, 1.0f)).AppendCallback([&] { log.push_back("inner"); });
    auto outer = Tweens::NewSequence();
    outer.Append(inner).Append(b.To(1.0f, 1.0f)).AppendCallback([&] { log.push_back("outer"); });
    EXPECT_DOUBLE_EQ(outer.Duration(), 2.0);
    Frames(30);
    EXPECT_NEAR(a.v, 0.5f, 1e-3f);
    // Completing halfway through the inner sequence still plays out the rest in order: a ends,
    // "inner" fires, b ends, "outer" fires.
    outer.Kill(true);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, RefusesChangesThatWouldBreakItsTimeline) {
    Value a, b;
    auto first = Tweens::NewSequence();
    auto t = a.To(1.0f, 1.0f);
    first.Append(t);
    auto second = Tweens::NewSequence();
    second.Append(t);  // already in a sequence
    EXPECT_DOUBLE_EQ(second.Duration(), 0.0);
    // Three loops would stretch t to 3 s and overlap whatever follows it, so the change is refused
    // and the duration stays 1.0.
    t.SetLoops(3);  // its sequence has placed it already
    EXPECT_DOUBLE_EQ(first.Duration(), 1.0);
    Frames(1);
    first.Append(b.To(1.0f, 1.0f));  // playing already
    EXPECT_DOUBLE_EQ(first.Duration(), 1.0);
    EXPECT_EQ(warnings.size(), 3u);
    // The refused tween runs on its own.
    Frames(60);
    EXPECT_EQ(b.v, 1.0f);
}

TEST_F(Sequences, DiesWhenEveryTargetIsGone) {
    Value a, b;
    auto s = Tweens::NewSequence();
    // Losing one target silences that child alone. Once both links report false, the sequence ends
    // within a frame, even though it loops endlessly.
    s.Append(a.To(1.0f, 1.0f)).Join(b.To(1.0f, 1.0f)).SetLoops(-1, LoopType::Yoyo);
    Frames(10);
    a.alive = false;
    const int aWrites = a.writes;
    Frames(10);
    EXPECT_TRUE(s.IsActive()) << "b still animates";
    EXPECT_EQ(a.writes, aWrites);
    EXPECT_EQ(b.writes, 20);
    b.alive = false;
    Frames(1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
