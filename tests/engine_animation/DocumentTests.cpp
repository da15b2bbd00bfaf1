/*
 * Feeds clip and controller documents to the animation parsers and checks the errors they give,
 * then checks how an Animator behaves on what was loaded. The two table tests parse JSON text
 * directly and need no files. The resource tests write documents under a temporary root, make that
 * the resource root and drive animators through the fixture's world, reading messages back from
 * its log. They step a frame before they read a pose or a state. The last test loads the program's
 * own controllers, so it uses the plain fixture and sets no root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/platform/Resources.h"
#include "engine/scene/LayoutError.h"

using namespace engine;
using animation_test::AnimationTest;

namespace {

// Both pointers refer to string literals in the tables below, so nothing is owned. The message
// need only be the beginning of the expected text.
struct BadDocument {
    const char* text;
    const char* message;  // what the error must say, after "test.json: "
};

// Requires a LayoutError for each case. The parser is a template parameter so that the clip and
// controller tests can each pass a lambda. The checks are non-fatal, so one wrong message does not
// hide the cases after it; an exception of another type is not caught here and ends the test.
template <class ParseFn>
void ExpectErrors(const std::vector<BadDocument>& cases, ParseFn parse) {
    for (const auto& c : cases) {
        try {
            // ParseJson sits inside the try as well, so a LayoutError raised while reading the
            // text is held to the same expected message.
            parse(ParseJson(c.text, "test.json"));
            // Reached only when nothing was thrown. It records a failure and lets the loop go on.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LayoutError& e) {
            // Searching backwards from position 0 can match only at index 0, so this is a "starts
            // with" check: 0 on a match, npos otherwise. It lets an entry stop early, as the one
            // ending in "rotation, " does, without fixing the rest of the list of known names.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("test.json: ") + c.message, 0), 0u)
                << "said: " << e.what() << "\nwanted: " << c.message;
        }
    }
}

}  // namespace

// Indices in the messages count from zero, so the second key of the first track is
// tracks[0].keys[1]. Some faults need two values to show: a key at 0.5 s after one at 1 s, or an
// event at 1 s in a clip of 0.5 s. A key at 0.75 s in such a clip is reported against "length",
// while the late event is reported against its own time.
TEST(AnimationDocuments, BadClipsNameTheFieldAndTheProblem) {
    ExpectErrors(
        {
            {R"({"lenght": 1})", R"(field "lenght": unknown member)"},
            {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}]}]})",
             R"(field "tracks[0].property": unknown property "position" (known: localPosition, rotation, )"},
            {R"({"tracks": [{"property": "rotation", "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 9}]}]})",
             R"(field "tracks[0].keys[1].time": keys must be in time order (this one comes after a key at 1 s))"},
            {R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 2}]}]})",
             R"(field "tracks[0].keys[0].value": expected a number from 0 to 1, found number 2)"},
            {R"({"tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1]}]}]})",
             R"(field "tracks[0].keys[0].value": expected [x, y] or [x, y, z])"},
            {R"({"tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": [1, 2]}, {"time": 1, "value": [1, 2, 3]}]}]})",
             R"(field "tracks[0].keys[1].value": every key of a track has the same number of components)"},
            {R"({"tracks": [{"property": "sprite", "keys": []}]})",
             R"(field "tracks[0].keys": a track needs at least one key)"},
            {R"({"tracks": [{"property": "color", "keys": [{"time": 0, "value": "red"}]}]})",
             R"(field "tracks[0].keys[0].value": expected a colour)"},
            {R"({"length": 0.5, "events": [{"time": 1, "function": "OnEnd"}]})",
             R"(field "events[0].time": the event lies past the clip's length (0.5 s))"},
            {R"({"length": 0.5, "tracks": [{"property": "rotation", "keys": [{"time": 0.75, "value": 0}]}]})",
             R"(field "length": tracks[0] has a key at 0.75 s, past the length)"},
            {R"({"events": [{"time": 0}]})", R"(field "events[0].function": missing)"},
            {R"({"loop": "yes"})", R"(field "loop": expected true or false, found string "yes")"},
            {R"([1, 2])", R"(expected an object, found array)"},
        },
        [](const json& j) { AnimationClip::Parse(j, "test.json"); });
}

// An absent "states" and an empty one give different messages. The transition to "Chop" carries an
// exitTime so that the unknown state is its only fault, while "*" with just an exitTime is
// refused. The last case has its clip written inside the state, and the clip's error keeps the
// state's path in front: states[0].clip.tracks[0].keys.
TEST(AnimationDocuments, BadControllersNameTheFieldAndTheProblem) {
    ExpectErrors(
        {
            {R"({"states": []})", R"(field "states": a controller needs at least one state)"},
            {R"({"parameters": []})", R"(field "states": missing)"},
            {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
             R"(field "states[1].name": a second state "Idle")"},
            {R"({"states": [{"name": "Idle"}], "defaultState": "Chop"})",
             R"(field "defaultState": unknown state "Chop" (known: Idle))"},
            {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Chop", "exitTime": 1}]})",
             R"(field "transitions[0].to": unknown state "Chop" (known: Idle))"},
            {R"({"parameters": [{"name": "Chopping", "type": "bool"}], "states": [{"name": "Idle"}],
                 "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Wash"}]}]})",
             R"(field "transitions[0].conditions[0].parameter": unknown parameter "Wash" (known: Chopping))"},
            {R"({"parameters": [{"name": "PickUpBread", "type": "trigger"}], "states": [{"name": "Idle"}],
                 "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "PickUpBread", "value": true}]}]})",
             R"(field "transitions[0].conditions[0].value": "PickUpBread" is a trigger)"},
            {R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "Idle"}]})",
             R"(field "parameters[0].type": unknown parameter type "float" (known: bool, trigger))"},
            {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle"}]})",
             R"(field "transitions[0]": a transition needs conditions, an exitTime or both)"},
            {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "*", "to": "Idle", "exitTime": 1}]})",
             R"(field "transitions[0]": a transition from any state needs conditions)"},
            {R"({"states": [{"name": "Idle", "speed": -1}]})",
             R"(field "states[0].speed": expected a number of at least 0)"},
            {R"({"states": [{"name": "Idle", "clip": {"tracks": [{"property": "alpha", "keys": []}]}}]})",
             R"(field "states[0].clip.tracks[0].keys": a track needs at least one key)"},
        },
        [](const json& j) { AnimatorController::Parse(j, "test.json"); });
}

// Documents written under a resources folder of the test's own.
class AnimationResources : public AnimationTest {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture that run side by
        // side in separate processes do not overwrite each other's documents.
        root = std::filesystem::path(::testing::TempDir()) /
               ("velmora-animation-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that stopped before TearDown may have left files here, and a leftover document
        // could make a "missing" case pass as found. Removing a folder that does not exist is no
        // error.
        std::filesystem::remove_all(root);
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The root is cleared before the folder is deleted, so later tests are not left looking in
        // a directory that is gone.
        Resources::SetRoot({});
        std::filesystem::remove_all(root);
    }
    // Takes a path relative to the root with its ".json" ending, whereas the animators and
    // documents name the same file without it.
    void Write(const std::string& path, const std::string& text) {
        auto file = root / path;
        // An ofstream does not create directories, so without this the write would fail silently.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the caller loads it.
        std::ofstream(file) << text;
    }
    std::filesystem::path root;
};

// The three states cover a good clip, a file that does not exist and a document that fails to
// parse. The trigger and then the exit time walk the animator through all of them.
TEST_F(AnimationResources, MissingAndBadClipsAreLoggedAndTheControllerStillRuns) {
    Write("animation/test/Wave.json",
          R"({"length": 0.5, "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 30}]}]})");
    Write("animation/test/Bad.json",
          R"({"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": "up"}]}]})");
    Write("animation/test/Hand.json", R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "states": [
        {"name": "Idle", "clip": "animation/test/Wave"},
        {"name": "Gone", "clip": "animation/test/Missing"},
        {"name": "Broken", "clip": "animation/test/Bad"}
      ],
      "transitions": [
        {"from": "Idle", "to": "Gone", "conditions": [{"parameter": "Go"}]},
        {"from": "Gone", "to": "Broken", "exitTime": 1}
      ]
    })");

    auto* animator = world.CreateWith<Animator>("Hand");
    // The path is resolved within this call: the controller and the errors are checked below
    // before any frame has run.
    animator->SetControllerPath("animation/test/Hand");
    ASSERT_NE(animator->controller(), nullptr);
    // A missing file is reported against the controller field that asks for it.
    EXPECT_TRUE(log.Contains(LogSeverity::Error,
                             "animation/test/Hand.json: field \"states[1].clip\": missing animation clip "
                             "\"animation/test/Missing\""));
    // A clip that fails to parse is reported with its own file and field, since the mistake lies
    // there.
    EXPECT_TRUE(log.Contains(LogSeverity::Error,
                             "bad animation clip \"animation/test/Bad\": animation/test/Bad.json: field "
                             "\"tracks[0].keys[0].value\": expected a number, found string \"up\""));

    // The only key holds 30 at time 0, so the rotation is 30 whatever time the step reaches.
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(animator->transform()->localRotation(), 30.0f);
    animator->SetTrigger("Go");
    world.StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Gone");
    EXPECT_EQ(animator->GetCurrentClipLength(), 0.0f) << "a state without its clip plays nothing";
    // "Gone" is left through its exitTime of 1. With no clip to play, one frame is enough to meet
    // it.
    world.StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Broken") << "and counts as finished at once";

    // A second animator on the same controller shares it and reports nothing again.
    log.Clear();
    world.CreateWith<Animator>("Other")->SetControllerPath("animation/test/Hand");
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
}

// Two animators ask for the same absent path and one error is expected in total, so a failed load
// is reported once for the path and not once for each user.
TEST_F(AnimationResources, AMissingControllerIsOneErrorAndTheAnimatorStaysStill) {
    auto* animator = world.CreateWith<Animator>("Fridge");
    animator->SetControllerPath("animation/test/Nothing");
    world.CreateWith<Animator>("Fridge 2")->SetControllerPath("animation/test/Nothing");
    EXPECT_EQ(animator->controller(), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error, "missing animator controller \"animation/test/Nothing\""), 1);

    // Set twice on purpose: the count at the end expects a single warning for both calls and the
    // three frames after them.
    animator->SetTrigger("FridgeOpen");
    animator->SetTrigger("FridgeOpen");
    world.StepFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    EXPECT_EQ(animator->GetCurrentClipLength(), 0.0f);
    EXPECT_EQ(log.Count(LogSeverity::Warning, "has no controller (\"animation/test/Nothing\" did not load)"),
              1);
}

TEST_F(AnimationResources, LayoutDocumentsNameTheControllerByPath) {
    // The layout names its component by the string "Animator", so the type is registered before
    // the layout is loaded.
    AnimationComponents::Register();
    // The clip is written inside the state, and its track aims at the child "Panel" rather than at
    // the animator's own object.
    Write("animation/test/Door.json", R"({
      "states": [{"name": "Shut", "clip": {"tracks": [{"path": "Panel", "property": "rotation", "keys": [{"time": 0, "value": 12}]}]}}]
    })");
    world.LoadLayout("Kitchen", R"({"objects": [{
      "name": "Fridge",
      "components": [{"type": "Animator", "fields": {"controller": "animation/test/Door", "speed": 2}}],
      "children": [{"name": "Panel"}]
    }]})");
    SceneObject* fridge = SceneObject::Find("Fridge");
    ASSERT_NE(fridge, nullptr);
    auto* animator = fridge->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controllerPath(), "animation/test/Door");
    // Exact comparison is fine here because 2 has an exact float value.
    EXPECT_EQ(animator->speed, 2.0f);
    world.StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Shut");
    EXPECT_FLOAT_EQ(SceneObject::Find("Fridge/Panel")->transform()->localRotation(), 12.0f)
        << "the child made after the animator's fields is found";
    EXPECT_EQ(log.Count(LogSeverity::Warning) + log.Count(LogSeverity::Error), 0);
}

// The kitchen's animators: every shipped document loads cleanly and offers the parameters the
// kitchen code sets.
TEST_F(AnimationTest, ShippedControllersLoadAndOfferTheKitchensParameters) {
    // Lists the parameters a controller must offer. A document may have more; a listed one that is
    // absent or of another type fails the test.
    struct Shipped {
        const char* path;
        std::vector<std::pair<const char*, AnimatorParameterType>> parameters;
    };
    using T = AnimatorParameterType;
    for (const Shipped& s : std::vector<Shipped>{
             {"animation/hand/Hand",
              {{"Chopping", T::Bool},
               {"Wash", T::Bool},
               {"WashCounterTop", T::Bool},
               {"PickUpBread", T::Trigger}}},
             {"animation/fridge/Fridge", {{"FridgeOpen", T::Trigger}, {"FridgeClose", T::Trigger}}},
             {"animation/cat/Cat",
              {{"CatIdle", T::Trigger}, {"CatPickedUp", T::Trigger}, {"CatFall", T::Trigger}}},
             {"animation/cat/CatDiscardButton", {{"CatDropped", T::Trigger}}},
             {"animation/bread/Bread", {{"dropBread", T::Trigger}, {"disableAnim", T::Trigger}}},
             {"animation/sink/Bubbles", {{"washing", T::Bool}}},
             {"animation/counter/Spray", {{"Animate", T::Bool}}},
         }) {
        auto controller = AnimationLibrary::LoadController(s.path);
        // Stops the whole test, so paths later in the table are not tried after a controller fails
        // to load.
        ASSERT_NE(controller, nullptr) << s.path;
        for (const auto& [name, type] : s.parameters) {
            int i = controller->FindParameter(name);
            // Must come before the cast below, which would turn a negative "not found" index into
            // a huge one.
            ASSERT_GE(i, 0) << s.path << " lacks " << name;
            EXPECT_EQ(controller->parameters()[static_cast<std::size_t>(i)].type, type)
                << s.path << " " << name;
        }
        for (const auto& state : controller->states()) {
            // A state may go without a clip, but one that names a clip path must have got its
            // clip.
            EXPECT_TRUE(state.clipPath.empty() || state.clip) << s.path << " state " << state.name;
        }
    }
    // The log is not cleared between controllers, so this covers the whole table.
    EXPECT_EQ(log.Count(LogSeverity::Error) + log.Count(LogSeverity::Warning), 0);
}
