// Scripted play: reading scripts, and the steps that cannot be done, on a small scene driven
// through the real input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/ScriptStep.h"
#include "engine/async/Time.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "tests/support/TestWorld.h"

namespace {

using velmora::ScriptError;
using velmora::ScriptRunner;
using velmora::ScriptStep;

// One step of each kind, with the wait given twice: bare, and with "for". What a step acts on goes
// into the one field target, whatever the kind: an object name, a key, a screenshot name or the
// path to wait for.
TEST(ScriptStep, ReadsEveryKindOfStep) {
    auto steps =
        ScriptStep::Parse(R"([{"selectLevel": 2}, {"tap": "Chicken"}, {"hold": "Chicken", "seconds": 10.5},
        {"wait": 2}, {"key": "Q"}, {"screenshot": "after serving"}, {"wait": 10, "for": "Panel/Next"}])",
                          "s.json");
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::SelectLevel);
    EXPECT_EQ(steps[0].level, 2);
    EXPECT_EQ(steps[1].target, "Chicken");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Hold);
    EXPECT_DOUBLE_EQ(steps[2].seconds, 10.5);
    EXPECT_DOUBLE_EQ(steps[3].seconds, 2.0);
    EXPECT_EQ(steps[4].target, "Q");
    EXPECT_EQ(steps[5].target, "after serving");
    EXPECT_EQ(steps[3].target, "") << "a plain wait waits for nothing";
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(steps[6].target, "Panel/Next");
    EXPECT_DOUBLE_EQ(steps[6].seconds, 10.0);
    // Labels count steps from 1, so steps[2] is step 3, and print the step as compact JSON without
    // the spaces of the script.
    EXPECT_EQ(steps[2].Label(), R"(step 3 {"hold":"Chicken","seconds":10.5})");
}

TEST(ScriptStep, RefusesAScriptItCannotPlayNamingWhereOrWhichStep) {
    struct Case {
        std::string text;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {"[{\"tap\": \"Chicken\"},\n {\"wait\" 2}]", "s.json:2:10: not valid JSON"},
             {"[{\"tap\": \"Chicken\"}", "s.json:1:20: not valid JSON"},
             {"{\"tap\": \"Chicken\"}", "s.json: a script is a JSON array of steps"},
             {R"([{"wait": 1}, {"jump": 1}])", R"(s.json: step 2 {"jump":1}: unknown step "jump")"},
             {R"([{}])", "s.json: step 1 {}: empty step"},
             {R"(["tap"])", R"(s.json: step 1 "tap": a step is an object)"},
             {R"([{"tap": "A", "wait": 1}])", "one action per step"},
             {R"([{"tap": "A", "seconds": 1}])", R"("seconds" does not belong to a "tap" step)"},
             {R"([{"tap": ""}])", R"("tap" needs an object name)"},
             {R"([{"selectLevel": 0}])", "needs a level number from 1"},
             {R"([{"selectLevel": "1"}])", "needs a level number from 1"},
             {R"([{"hold": "Chicken"}])", R"("hold" needs "seconds")"},
             {R"([{"hold": "Chicken", "seconds": 0.2}])", "a press of up to 0.2 s is a tap"},
             {R"([{"wait": -1}])", "of at least 0"},
             {R"([{"key": "q"}])", "needs a key name"},
             {R"([{"screenshot": "../menu"}])", "a screenshot name is letters"},
         }) {
        try {
            ScriptStep::Parse(c.text, "s.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ScriptError& e) {
            // Looks for the message anywhere in the error, so a case may give only the part that
            // tells it apart.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << "\n  " << e.what();
        }
    }
    EXPECT_THROW(ScriptStep::Load("/no/such/script.json"), ScriptError);
}

// Counts what the pointer does to its object.
class PressCounter : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    int downs = 0;
    int ups = 0;
    // Game time of the latest press; OnPointerUp subtracts it, so heldSeconds describes only the
    // last press and release.
    double downAt = 0.0;
    double heldSeconds = 0.0;
    void OnPointerDown(engine::PointerEventData&) override {
        ++downs;
        downAt = engine::Time::time();
    }
    void OnPointerUp(engine::PointerEventData&) override {
        ++ups;
        heldSeconds = engine::Time::time() - downAt;
    }
};

// A 1000 x 500 screen and a camera seeing x -10..10, y -5..5 (50 pixels a unit):
//   Crate (x -6), Covered Crate (x 0, under the overlay Panel), Far Crate (x 30, out of view),
//   Hidden Crate (inactive), Shelf (no collider), Half Covered (x 6, its left half under Strip);
//   on the overlay canvas (positions are lower-left corners, in pixels): Go Button, Disabled Button,
//   Label (an image), Panel, Strip.
class ScriptScene : public ::testing::Test {
protected:
    ScriptScene() {
        engine::Input::Install();
        engine::Device::SetScreen(1000, 500, 96.0f);
        engine::LifecycleBatch batch;
        auto* camera = world.CreateWith<engine::Camera>("Main Camera");
        camera->gameObject()->SetTag("MainCamera");
        camera->orthographicSize = 5.0f;
        camera->transform()->SetPosition({0, 0, -10});
        crate = Crate("Crate", {-6, 0});
        // Two units wide and high around the centre, so pixels 450 to 550 across and 200 to 300
        // up. Panel spans 400 to 600 and 150 to 350, which leaves no point free to press.
        covered = Crate("Covered Crate", {0, 0});
        Crate("Far Crate", {30, 0});
        // At y 3 it spans pixels 350 to 450 up, inside the view, so being inactive, not its place,
        // keeps it from being tapped.
        Crate("Hidden Crate", {-6, 3})->gameObject()->SetActive(false);
        world.CreateObject("Shelf")->transform()->SetPosition({-6, -3, 0});
        // Four units around x 6 are pixels 700 to 900. Strip takes 700 to 800, so a press must
        // land between 800 and 900; the crate's centre sits right on the edge at 800.
        halfCovered = Crate("Half Covered", {6, 0}, {4, 2});

        auto* canvasRect = engine::ui::UIBuilder::Create("Canvas", nullptr);
        canvasRect->gameObject()->AddComponent<engine::ui::Canvas>();
        go = Button(canvasRect, "Go Button", {100, 450});
        go->onClick.AddListener([this] { ++clicks; });
        Button(canvasRect, "Disabled Button", {300, 450})->SetInteractable(false);
        Image(canvasRect, "Label", {500, 450}, {120, 40});
        Image(canvasRect, "Panel", {400, 150}, {200, 200});  // covers the whole of x 0
        Image(canvasRect, "Strip", {700, 50}, {100, 400});   // covers the left half of x 6
    }

    PressCounter* Crate(const std::string& name, engine::Vector2 at, engine::Vector2 size = {2, 2}) {
        auto* counter = world.CreateWith<PressCounter>(name);
        counter->transform()->SetPosition({at.x, at.y, 0});
        counter->gameObject()->AddComponent<engine::BoxCollider2D>()->size = size;
        return counter;
    }
    engine::ui::Image* Image(engine::ui::RectTransform* canvas, const std::string& name, engine::Vector2 at,
                             engine::Vector2 size) {
        auto* rect = engine::ui::UIBuilder::CreateAt(name, canvas, {0, 0}, at, size);
        return rect->gameObject()->AddComponent<engine::ui::Image>();
    }
    engine::ui::Button* Button(engine::ui::RectTransform* canvas, const std::string& name,
                               engine::Vector2 at) {
        auto* image = Image(canvas, name, at, {160, 60});
        auto* button = image->gameObject()->AddComponent<engine::ui::Button>();
        button->targetGraphic = image;
        return button;
    }

    // Runs the script until the runner is done (it then has nothing to wait for).
    ScriptRunner& Play(const std::string& script, ScriptRunner::Options options = {}) {
        options.source = "test";
        options.patienceFrames = 20;
        // The new runner replaces the one from an earlier Play, so a reference returned before is
        // dead from here on. A malformed script throws out of Parse before that happens.
        runner = std::make_unique<ScriptRunner>(ScriptStep::Parse(script, "test"), options);
        runner->Start();
        // Done covers failure as well as success, so callers check Failed themselves. The limit
        // ends a run that never finishes, and the EXPECT form is needed because this function
        // returns a value.
        EXPECT_TRUE(world.StepUntil([&] { return runner->Done(); }, 5000)) << script;
        return *runner;
    }

    // holdable decides which objects accept a hold. Here only Half Covered does; with default
    // options a hold on Crate is refused, as the failure cases show.
    ScriptRunner::Options HoldingHalfCovered() const {
        ScriptRunner::Options options;
        options.holdable = [](const engine::SceneObject& o) { return o.name() == "Half Covered"; };
        return options;
    }

    // Declared first so that it is destroyed last, after runner, which plays on its objects.
    test_support::TestWorld world;
    PressCounter* crate = nullptr;
    PressCounter* covered = nullptr;
    PressCounter* halfCovered = nullptr;
    engine::ui::Button* go = nullptr;
    int clicks = 0;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptScene, TapsHoldsWaitsAndKeysGoThroughTheInputPath) {
    const double start = engine::Time::time();
    auto& r = Play(R"([{"tap": "Go Button"}, {"tap": "Crate"}, {"hold": "Half Covered", "seconds": 0.5},
                       {"wait": 1.5}, {"key": "Q"}, {"screenshot": "skipped without a folder"}])",
                   HoldingHalfCovered());
    EXPECT_FALSE(r.Failed()) << r.Failure();
    // The screenshot counts as done too, although no folder is set.
    EXPECT_EQ(r.StepsDone(), 6);
    EXPECT_EQ(r.ExitStatus(), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(crate->downs, 1);
    EXPECT_EQ(crate->ups, 1);
    EXPECT_LE(crate->heldSeconds, 0.2);  // a tap
    // The hold lands on the half that shows, and lasts as long as asked.
    EXPECT_EQ(halfCovered->downs, 1);
    EXPECT_NEAR(halfCovered->heldSeconds, 0.5, 1e-6);
    // The hold's 0.5 s and the wait's 1.5 s add up to 2.0; the taps and the key can only lengthen
    // that.
    EXPECT_GE(engine::Time::time() - start, 2.0);
}

// Each case plays a good tap on Go Button and then the failing step, so one step is done, the
// failure names step 2 and the exit status is 2. All cases share one scene, with a fresh runner
// from Play for each.
TEST_F(ScriptScene, AStepThatCannotBeDoneStopsTheRunNamingTheStepAndWhy) {
    struct Case {
        std::string step;
        std::string reason;
    };
    for (const auto& c : std::vector<Case>{
             {R"({"tap": "Chimken"})", R"(no such object "Chimken")"},
             {R"({"tap": "Hidden Crate"})", R"(not visible ("Hidden Crate" is not shown))"},
             {R"({"tap": "Far Crate"})", R"(not visible ("Far Crate" is out of view))"},
             {R"({"tap": "Covered Crate"})", R"(hidden behind UI "Canvas/Panel")"},
             {R"({"tap": "Shelf"})", R"(not tappable ("Shelf" does not take taps))"},
             {R"({"tap": "Label"})", R"(not tappable (nothing on "Label" takes a tap))"},
             {R"({"tap": "Disabled Button"})", R"(not tappable ("Disabled Button" is not interactable now))"},
             {R"({"hold": "Crate", "seconds": 1})",
              R"(not holdable (a hold acts on food, a worktop section or the sink, not on "Crate"))"},
             {R"({"hold": "Go Button", "seconds": 1})",
              R"(not holdable ("Go Button" is a screen element: tap it))"},
             {R"({"selectLevel": 1})", R"("selectLevel" starts from the start menu)"},
         }) {
        // The scene is kept between cases, so without this the count would carry over.
        clicks = 0;
        auto& r = Play(R"([{"tap": "Go Button"}, )" + c.step + "]");
        EXPECT_TRUE(r.Failed()) << c.step;
        EXPECT_EQ(r.ExitStatus(), 2) << c.step;
        EXPECT_EQ(r.StepsDone(), 1) << c.step;
        // ordered_json keeps the keys in written order and dump drops the spaces, so the Shelf
        // case gives step 2 {"tap":"Shelf"}: followed by the reason.
        const std::string expected =
            "step 2 " + nlohmann::ordered_json::parse(c.step).dump() + ": " + c.reason;
        // Compares the start only, which leaves the runner free to add detail after the reason.
        EXPECT_EQ(r.Failure().substr(0, expected.size()), expected) << r.Failure();
        EXPECT_EQ(r.Summary()["failure"], r.Failure());
        EXPECT_EQ(clicks, 1) << "the steps before it were played";
        EXPECT_EQ(covered->downs, 0) << "nothing was pressed through the panel";
    }
}

}  // namespace
