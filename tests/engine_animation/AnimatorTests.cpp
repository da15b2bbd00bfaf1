/*
 * Checks the Animator by stepping a test world frame by frame and comparing state, pose, events
 * and log with values worked out by hand. Controllers are written as JSON inside the tests, and a
 * frame lasts 1/60 s. The frame that enters a state plays none of its clip, which is why many
 * counts are one higher than the clip time suggests: 31 frames give 0.5 s. The first tests share a
 * hand controller whose events reach a probe component; the later ones build a controller of their
 * own for exit times, disabling, tracks and Play.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AnimationFixture.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/async/Awaitables.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using animation_test::AnimationTest;

namespace {

// Receives the hand's animation events and notes the frame and the pose it was called at.
class HandProbe : public Component {
public:
    struct Call {
        std::string name;
        long frame;
        Vector3 position;
    };
    std::vector<Call> calls;

    void OnHalf() { Note("OnHalf"); }
    void Chop(const AnimationEvent& e) { Note("Chop " + e.stringParameter); }
    // Runs inside the animator's own event call, so the animator is switched off while it is still
    // handling that frame. The note is taken first and records the pose at that moment.
    void DeActivateAnimator() {
        Note("DeActivateAnimator");
        GetComponent<Animator>()->SetEnabled(false);
    }

    // The shape of the hand's trigger animation: enable, fire, wait for the end of the frame, wait
    // the part of the clip now playing, then act.
    void AnimateHandByTrigger(std::string trigger, std::function<void()> action, float percentageDone) {
        // The trigger, the action and the fraction are captured by value because the routine goes
        // on over many frames after this call has returned.
        StartRoutine([this, trigger, action, percentageDone]() -> Task<void> {
            auto* animator = GetComponent<Animator>();
            animator->SetEnabled(true);
            animator->SetTrigger(trigger);
            // The trigger is taken when the animator runs later in this frame. Without this wait
            // the length would be that of the state before, which is 0 for Idle, and the action
            // would run far too early.
            co_await EndOfFrame();
            co_await Delay(animator->GetCurrentClipLength() * percentageDone);
            action();
        });
    }

private:
    void Note(std::string name) {
        // The pose is copied at the moment of the call, which lets a test prove that the tracks
        // were written before the event went out.
        calls.push_back({std::move(name), Time::frameCount(), transform()->localPosition()});
    }
};

// Keeps the names alone, so a test can compare the order of calls without giving frames and poses.
std::vector<std::string> Names(const std::vector<HandProbe::Call>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
}

// Idle until "PickUpBread" fires; the pick-up clip lasts 1 s, moves the hand 2 units to the right,
// calls "OnHalf" halfway and "DeActivateAnimator" at its end, then goes back to Idle.
constexpr const char* kHandController = R"({
  "parameters": [
    {"name": "PickUpBread", "type": "trigger"},
    {"name": "Chopping", "type": "bool"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle"},
    {"name": "PickUpBread", "clip": {
      "length": 1,
      "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 0]}]}],
      "events": [{"time": 0.5, "function": "OnHalf"}, {"time": 1, "function": "DeActivateAnimator"}]
    }},
    {"name": "Chop", "clip": {
      "length": 0.5, "loop": true,
      "events": [{"time": 0.25, "function": "Chop", "string": "down"}]
    }}
  ],
  "transitions": [
    {"from": "*", "to": "PickUpBread", "conditions": [{"parameter": "PickUpBread"}]},
    {"from": "PickUpBread", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Chop", "conditions": [{"parameter": "Chopping", "value": true}]},
    {"from": "Chop", "to": "Idle", "conditions": [{"parameter": "Chopping", "value": false}]}
  ]
})";

class HandAnimation : public AnimationTest {
protected:
    void SetUp() override {
        // An event in the controller is just a name, and these calls tie each name to a probe
        // method. Chop takes the event itself because it reads the string parameter; the other two
        // take nothing.
        AnimationEvents::Register<HandProbe>("OnHalf", &HandProbe::OnHalf);
        AnimationEvents::Register<HandProbe>("Chop", &HandProbe::Chop);
        AnimationEvents::Register<HandProbe>("DeActivateAnimator", &HandProbe::DeActivateAnimator);
        animator = MakeAnimator(kHandController);
        // The probe has to sit on the animator's own object: its DeActivateAnimator looks the
        // animator up there.
        hand = animator->gameObject()->AddComponent<HandProbe>();
        // Enters Idle, so that each test starts from a known state.
        world.StepFrames(1);
    }
    Animator* animator = nullptr;
    HandProbe* hand = nullptr;
};

}  // namespace

TEST_F(HandAnimation, TriggerPlaysTheClipAndCallsItsEventsAtTheirTimes) {
    ASSERT_EQ(animator->GetCurrentStateName(), "Idle");
    // Idle has no clip, and its length is reported as 0.
    EXPECT_EQ(animator->GetCurrentClipLength(), 0.0f);

    animator->SetTrigger("PickUpBread");
    const long fired = Frame() + 1;  // the frame that takes the trigger
    world.StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "PickUpBread");
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(), 1.0f);
    EXPECT_FALSE(animator->IsTriggerSet("PickUpBread")) << "a trigger is consumed by the transition";

    // One frame has entered the clip and 29 have advanced it, so it stands at 29/60 s, one frame
    // short of the event at 0.5 s.
    world.StepFrames(29);
    EXPECT_TRUE(hand->calls.empty());
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 29.0 / 60.0, 1e-4);
    world.StepFrames(1);
    ASSERT_EQ(Names(hand->calls), (std::vector<std::string>{"OnHalf"}));
    EXPECT_EQ(hand->calls[0].frame, fired + 30) << "0.5 s at 1/60 s a frame";
    // The track goes from 0 to 2 in one second, so x is 1 at 0.5 s. A pose written after the event
    // would still show 29/30 here.
    EXPECT_NEAR(hand->calls[0].position.x, 1.0f, 1e-4) << "the pose is written before the events";

    // Thirty more frames bring the clip to exactly 1 s, where both the last event and the way back
    // to Idle are due. The event switches the animator off, so the transition does not happen and
    // the state stays PickUpBread.
    world.StepFrames(30);
    ASSERT_EQ(Names(hand->calls), (std::vector<std::string>{"OnHalf", "DeActivateAnimator"}));
    EXPECT_EQ(hand->calls[1].frame, fired + 60);
    EXPECT_NEAR(hand->transform()->localPosition().x, 2.0f, 1e-4);
    EXPECT_FALSE(animator->enabled());

    // Switched off by its own event: no more time, pose, events or transitions.
    hand->transform()->SetLocalPosition({5, 5, 0});
    // The object was moved by hand just before, so a track that still wrote its position would
    // pull it away from (5, 5, 0).
    world.StepFrames(60);
    EXPECT_EQ(hand->calls.size(), 2u);
    EXPECT_EQ(hand->transform()->localPosition(), Vector3(5, 5, 0));
    EXPECT_EQ(animator->GetCurrentStateName(), "PickUpBread");
    EXPECT_EQ(log.Count(LogSeverity::Warning) + log.Count(LogSeverity::Error), 0);
}

TEST_F(HandAnimation, WaitingThePartOfTheClipNowPlayingMeetsItsEvent) {
    // Starts with the animator off, as the routine expects to be the one that enables it.
    animator->SetEnabled(false);
    world.StepFrames(1);
    long actedAt = -1;
    Vector3 poseWhenActing;
    hand->AnimateHandByTrigger(
        "PickUpBread",
        [&] {
            actedAt = Frame();
            poseWhenActing = hand->transform()->localPosition();
        },
        0.5f);
    ASSERT_TRUE(world.StepUntil([&] { return actedAt >= 0; }, 200));
    ASSERT_FALSE(hand->calls.empty());
    EXPECT_EQ(hand->calls[0].name, "OnHalf");
    // The wait resumes before the animators run: the action sees the frame before the half pose.
    EXPECT_EQ(actedAt, hand->calls[0].frame);
    // The hand moves 2 units a second, or 2/60 in one frame. The action sees the pose of the frame
    // before, about 0.967, so the tolerance has to allow one frame of movement.
    EXPECT_NEAR(poseWhenActing.x, 1.0f, 2.0f / 60.0f + 1e-4);
}

TEST_F(HandAnimation, BoolTransitionsGoBothWaysAndLoopingEventsRepeat) {
    struct Step {
        bool chopping;
        int frames;
        const char* state;
        std::size_t chops;  // "Chop" events so far (one every 0.5 s, at 0.25 s into each round)
    };
    // The rows build on each other. After the entering frame, 15 frames reach 0.25 s and the first
    // chop. Thirty more reach 0.75 s and the second, and 60 more reach 1.75 s, passing the chops
    // at 1.25 s and 1.75 s, which makes four. Going to Idle adds none. On the way back the clip
    // starts again from 0, so the fifth chop needs another 15 frames after entering.
    for (const Step& s : std::vector<Step>{
             {true, 1, "Chop", 0},
             {true, 15, "Chop", 1},
             {true, 30, "Chop", 2},
             {true, 60, "Chop", 4},
             {false, 1, "Idle", 4},
             {false, 60, "Idle", 4},
             {true, 1, "Chop", 4},
             {true, 15, "Chop", 5},
         }) {
        animator->SetBool("Chopping", s.chopping);
        world.StepFrames(s.frames);
        EXPECT_EQ(animator->GetBool("Chopping"), s.chopping);
        EXPECT_EQ(animator->GetCurrentStateName(), s.state)
            << "after " << s.frames << " frames with Chopping " << s.chopping;
        EXPECT_EQ(hand->calls.size(), s.chops) << "after " << s.frames << " frames in " << s.state;
    }
    ASSERT_FALSE(hand->calls.empty());
    EXPECT_EQ(hand->calls[0].name, "Chop down") << "the event's string argument arrives";
}

TEST_F(HandAnimation, ListenersHearEveryEventAndUnknownNamesAreReportedOnce) {
    std::vector<std::string> heard;
    int id = animator->AddEventListener([&](const AnimationEvent& e) { heard.push_back(e.functionName); });
    animator->SetTrigger("PickUpBread");
    // One frame to enter and 30 to play reach 0.5 s, where OnHalf is due.
    world.StepFrames(31);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnHalf"}));
    animator->RemoveEventListener(id);
    // The clip now reaches its end and DeActivateAnimator fires, but the removed listener must not
    // hear it.
    world.StepFrames(30);
    EXPECT_EQ(heard.size(), 1u);

    // Each mistake is made three times, yet the log may hold one warning for each, so a wrong name
    // used in every frame cannot flood it.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("Chopin", true);
        animator->SetTrigger("Chopping");
    }
    EXPECT_EQ(log.Count(LogSeverity::Warning, "no parameter \"Chopin\""), 1);
    EXPECT_EQ(log.Count(LogSeverity::Warning, "SetTrigger(\"Chopping\") on a bool parameter"), 1);
    // The rejected SetTrigger must not have changed the bool either.
    EXPECT_FALSE(animator->GetBool("Chopping"));
}

TEST_F(AnimationTest, ClipEndTransitionsFollowEachOtherAtTheirExitTimes) {
    // Intro (0.5 s) → Middle at its end; Middle (1 s) → Outro halfway through; Outro holds.
    Animator* a = MakeAnimator(R"({
      "states": [
        {"name": "Intro", "clip": {"length": 0.5}},
        {"name": "Middle", "clip": {"length": 1}},
        {"name": "Outro", "clip": {"length": 2}, "speed": 2}
      ],
      "transitions": [
        {"from": "Intro", "to": "Middle", "exitTime": 1},
        {"from": "Middle", "to": "Outro", "exitTime": 0.5}
      ]
    })");
    struct Expect {
        int frames;
        const char* state;
        float normalized;
    };
    // Time is counted as a fraction of the clip. Intro lasts 0.5 s, so 29 frames give 29/30.
    // Middle lasts 1 s, so the same 29 frames give 29/60, and its exit time of 0.5 falls on the
    // next frame. Outro plays at double speed: 30 frames cover 1 s of its 2 s, and 60 more cover
    // another 2 s, which makes 3/2.
    for (const Expect& e : std::vector<Expect>{
             {1, "Intro", 0.0f},  // entered, not yet advanced
             {29, "Intro", 29.0f / 30.0f},
             {1, "Middle", 0.0f},  // 0.5 s: Intro's end
             {29, "Middle", 29.0f / 60.0f},
             {1, "Outro", 0.0f},   // 0.5 s into Middle
             {30, "Outro", 0.5f},  // speed 2: 1 s of a 2 s clip in 0.5 s
             {60, "Outro", 1.5f},  // keeps counting past the end of a clip that does not loop
         }) {
        world.StepFrames(e.frames);
        EXPECT_EQ(a->GetCurrentStateName(), e.state);
        EXPECT_NEAR(a->GetCurrentNormalizedTime(), e.normalized, 1e-4) << e.state;
    }
    EXPECT_FLOAT_EQ(a->GetCurrentClipLength(), 2.0f) << "the authored length, whatever the speed";
}

TEST_F(AnimationTest, ADisabledAnimatorDoesNothingUntilEnabledAgain) {
    Animator* a = MakeAnimator(R"({
      "parameters": [{"name": "FridgeOpen", "type": "trigger"}, {"name": "FridgeClose", "type": "trigger"}],
      "states": [
        {"name": "Closed", "clip": {"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0}]}]}},
        {"name": "Opening", "clip": {"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}}
      ],
      "transitions": [
        {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "FridgeOpen"}]},
        {"from": "Opening", "to": "Closed", "conditions": [{"parameter": "FridgeClose"}]}
      ]
    })",
                               "Fridge");
    Transform* door = a->transform();
    world.StepFrames(1);

    a->SetTrigger("FridgeOpen");
    // The first frame takes the trigger and the next 30 play 0.5 s of a turn from 0 to 90 degrees
    // in one second, which gives 45.
    world.StepFrames(31);
    ASSERT_EQ(a->GetCurrentStateName(), "Opening");
    EXPECT_NEAR(door->localRotation(), 45.0f, 0.01f);

    a->SetEnabled(false);
    // An angle that the clip would not hold still at, so a write by the disabled animator would
    // show.
    door->SetLocalRotation(10.0f);
    a->SetTrigger("FridgeClose");  // parameters still take values while disabled
    world.StepFrames(60);
    EXPECT_EQ(a->GetCurrentStateName(), "Opening");
    EXPECT_FLOAT_EQ(door->localRotation(), 10.0f);
    EXPECT_TRUE(a->IsTriggerSet("FridgeClose"));

    // Enabling starts over in the default state (Closed, whose only way out is FridgeOpen): the
    // close trigger waits for a transition that uses it.
    a->SetEnabled(true);
    // The controller names no default state, and the first one listed is used. Its track sets the
    // rotation back to 0 in this same frame, replacing the 10 degrees set by hand.
    world.StepFrames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");
    EXPECT_FLOAT_EQ(door->localRotation(), 0.0f);
    EXPECT_TRUE(a->IsTriggerSet("FridgeClose"));

    // With keepStateOnDisable the state goes on from where it was.
    a->ResetTrigger("FridgeClose");
    a->keepStateOnDisable = true;
    a->SetTrigger("FridgeOpen");
    // One frame to enter and 15 to play leave the clip at 0.25 s. The 30 disabled frames add
    // nothing, and the 15 after enabling bring it to 0.5 s, so the door stands at 45 degrees
    // again. A restart would have left it in Closed, with the open trigger already used up.
    world.StepFrames(16);
    a->SetEnabled(false);
    world.StepFrames(30);
    a->SetEnabled(true);
    world.StepFrames(15);
    EXPECT_EQ(a->GetCurrentStateName(), "Opening");
    EXPECT_NEAR(door->localRotation(), 45.0f, 0.01f);
}

TEST_F(AnimationTest, TracksWriteTransformAndSpriteOfTheObjectAndItsChildren) {
    SceneObject* cat = world.CreateObject("Cat");
    auto* look = cat->AddComponent<SpriteRenderer>();
    // The colour channels differ from each other and from the alpha, so an alpha track that
    // touched green would be noticed.
    look->color = Color(1, 0.5f, 0.25f, 1);
    SceneObject* tail = world.CreateObject("Tail", cat);
    // A depth other than zero shows whether a track with two values per key leaves z alone.
    tail->transform()->SetLocalPosition({0, 0, -0.3f});
    auto* a = cat->AddComponent<Animator>();
    // A track without a path acts on the animator's own object, and a path names a child of it.
    // One clip thus drives the cat and its tail together.
    a->SetController(Controller(R"({
      "states": [{"name": "Fall", "clip": {
        "length": 1,
        "tracks": [
          {"property": "sprite", "keys": [{"time": 0, "value": "art/cat/cat"}, {"time": 0.5, "value": "art/food/bread"}]},
          {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
          {"property": "localScale", "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 1, "value": [3, 2, 1]}]},
          {"path": "Tail", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [4, -2]}]},
          {"path": "Tail", "property": "rotation", "keys": [{"time": 0, "value": -90}, {"time": 1, "value": 90}]}
        ]
      }}]
    })"));
    struct Expect {
        int frames;  // to step first
        const char* sprite;
        float alpha;
        Vector3 scale;
        Vector3 tailPosition;  // z stays: the keys give x and y only
        float tailRotation;
    };
    // After the entering frame, the rows stand at 0.25, 0.5, 0.75 and 1.25 s. Alpha is 1 minus the
    // time, and the tail turns by 180 degrees a second from -90. The scale has its keys at 0.5 s
    // and 1 s, so at 0.75 s it is halfway from (1, 1, 1) to (3, 2, 1), which is (2, 1.5, 1).
    for (const Expect& e : std::vector<Expect>{
             {1, "art/cat/cat", 1.0f, {1, 1, 1}, {0, 0, -0.3f}, -90},
             {15, "art/cat/cat", 0.75f, {1, 1, 1}, {1, -0.5f, -0.3f}, -45},  // before the first scale key
             {15, "art/food/bread", 0.5f, {1, 1, 1}, {2, -1, -0.3f}, 0},     // the picture steps at 0.5 s
             {15, "art/food/bread", 0.25f, {2, 1.5f, 1}, {3, -1.5f, -0.3f}, 45},
             {30, "art/food/bread", 0.0f, {3, 2, 1}, {4, -2, -0.3f}, 90},  // held at the end
         }) {
        world.StepFrames(e.frames);
        SCOPED_TRACE(testing::Message() << "at " << a->GetCurrentStateTime() << " s");
        EXPECT_EQ(look->sprite.path(), e.sprite);
        EXPECT_NEAR(look->color.a, e.alpha, 1e-4);
        EXPECT_FLOAT_EQ(look->color.g, 0.5f) << "an alpha track leaves the colour";
        // The structured binding copies both vectors of each pair, so the scale and the tail's
        // position go through the same three comparisons.
        for (auto [got, want] : {std::pair{cat->transform()->localScale(), e.scale},
                                 std::pair{tail->transform()->localPosition(), e.tailPosition}}) {
            EXPECT_NEAR(got.x, want.x, 1e-4);
            EXPECT_NEAR(got.y, want.y, 1e-4);
            EXPECT_NEAR(got.z, want.z, 1e-4);
        }
        EXPECT_NEAR(tail->transform()->localRotation(), e.tailRotation, 1e-3);
    }
}

TEST_F(AnimationTest, PlayJumpsIntoAStateAndTracksWithoutTargetsAreReported) {
    Animator* a = MakeAnimator(R"({
      "states": [
        {"name": "Idle"},
        {"name": "Wave", "clip": {"length": 2, "tracks": [
          {"property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 20}]},
          {"path": "Sleeve", "property": "rotation", "keys": [{"time": 0, "value": 0}]},
          {"property": "color", "keys": [{"time": 0, "value": "ff0000"}]}
        ]}}
      ]
    })");
    world.StepFrames(1);
    // The second argument is a fraction of the clip and not a time in seconds: 0.25 of 2 s is 0.5
    // s, where the turn from 0 to 20 degrees stands at 5.
    a->Play("Wave", 0.25f);
    world.StepFrames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Wave");
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), 0.25f, 1e-5) << "the first frame shows the point played to";
    EXPECT_NEAR(a->transform()->localRotation(), 5.0f, 1e-4);
    // Enters Wave a second time, which would repeat the two warnings about missing targets if they
    // were given on each entry.
    a->Play("Wave");
    world.StepFrames(2);
    // An unknown state leaves the current one playing and logs a warning.
    a->Play("Nowhere");
    EXPECT_EQ(a->GetCurrentStateName(), "Wave");
    EXPECT_EQ(log.Count(LogSeverity::Warning, "no child \"Sleeve\""), 1) << "reported once, not per entry";
    EXPECT_EQ(log.Count(LogSeverity::Warning, "no SpriteRenderer"), 1);
    EXPECT_EQ(log.Count(LogSeverity::Warning, "no state \"Nowhere\""), 1);
}
