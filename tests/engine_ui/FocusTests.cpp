/*
 * Checks that a user interface can be worked by keyboard and pointer: the order in which Tab
 * visits controls, the ring drawn around the focused one, and clicks that reach buttons on screen
 * and in the world. The fixture places controls on a panel, and the tests send simulated keys and
 * clicks, step frames, and read back the selected object or the frame's draw list. Selection and
 * ring are reached through static calls, so the fixture hides the ring on both sides of a test.
 */
#include <cmath>

#include "core/ButtonClickable.h"
#include "core/WaitUntilClicked.h"
#include "engine/async/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/engine_ui/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

class FocusTest : public UIFixture {
protected:
    // Places a control of 150 by 40 with its lower-left corner at the given point. The flag
    // decides the real type behind the returned pointer, InputField or Button, and the casts in
    // the tests must agree with it.
    Selectable* Control(const std::string& name, Vector2 lowerLeft, bool field = false) {
        auto* image = ImageAt(name, lowerLeft, {150, 40}, panel);
        if (!field) return image->gameObject()->AddComponent<Button>();
        auto* f = image->gameObject()->AddComponent<InputField>();
        f->textComponent = TextIn(image->transform(), "");
        return f;
    }
    std::string Selected() const {
        SceneObject* s = EventSystem::currentSelectedGameObject();
        // Gives a word instead of a null pointer, so tests can compare and print the result in one
        // way.
        return s ? s->name() : "none";
    }
    void Tab(bool shift = false) {
        // Shift goes down before Tab and up after it, so it is held at the moment of the press.
        if (shift) Input::SimulateKeyDown("LeftShift");
        Input::SimulateKeyPress("Tab");
        if (shift) Input::SimulateKeyUp("LeftShift");
        world.StepFrames(1);
    }

    // The two bands of the ring in the frame's draw list, outer first.
    std::vector<const DrawCommand*> Ring(const DrawList& frame) const {
        // The ring is recognised by its look: a closed line strip in one single colour that is one
        // of the two ring colours. The pointers lead into the given draw list and are good only as
        // long as that list is.
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : frame)
            if (c.kind == DrawKind::LineStrip && c.loop && c.colors.size() == 1 &&
                (c.colors[0] == FocusRing::innerColor() || c.colors[0] == FocusRing::outerColor()))
                out.push_back(&c);
        return out;
    }

    // Initialised after the base class is constructed, so root() can already be called here.
    RectTransform* panel = UIBuilder::CreateStretched("Login panel", root());
    // Hides the ring when a test begins and when it ends, even if an assertion leaves the test
    // early. As the last member it is destroyed first, while the panel and the base fixture's
    // world are still there.
    struct HideRing {
        HideRing() { FocusRing::Hide(); }
        ~HideRing() { FocusRing::Hide(); }
    } hideRing_;
};

TEST_F(FocusTest, TabWalksTheControlsInReadingOrderAndSkipsThoseThatCannotBeUsed) {
    panel->gameObject()->AddComponent<FocusManager>();
    // Laid out out of order on purpose: reading order is top to bottom, then left to right.
    Control("Log in", {100, 100});
    auto* password = static_cast<InputField*>(Control("Password", {100, 300}, true));
    Control("Email", {100, 400}, true);
    Control("Forgot", {300, 300});
    // Lies at height 200, between "Forgot" at 300 and "Log in" at 100, so the walk would stop here
    // if disabled controls were not passed over.
    auto* hidden = Control("Hidden", {100, 200});
    hidden->SetInteractable(false);

    // Expected walk: "Email" at 400, then "Password" and "Forgot", both at 300 and ordered by x,
    // then "Log in" at 100.
    Tab();
    EXPECT_EQ(Selected(), "Email");
    Tab();
    EXPECT_EQ(Selected(), "Password");
    EXPECT_TRUE(password->isFocused());  // a field selected by Tab edits at once
    Type("pw");
    EXPECT_EQ(password->text(), "pw");  // Tab typed nothing into it
    Tab();
    EXPECT_EQ(Selected(), "Forgot");
    EXPECT_FALSE(password->isFocused());
    Tab();
    EXPECT_EQ(Selected(), "Log in");
    Tab();
    EXPECT_EQ(Selected(), "Email");  // around again
    // Backwards from the first control wraps to the last.
    Tab(true);
    EXPECT_EQ(Selected(), "Log in");
    Tab(true);
    EXPECT_EQ(Selected(), "Forgot");

    // A panel faded out (not interactable) gives its controls up.
    panel->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    // With the selection emptied, Tab has to look for a control afresh, and "none" then means that
    // it found none it may use.
    EventSystem::SetSelectedGameObject(nullptr);
    Tab();
    EXPECT_EQ(Selected(), "none");
}

TEST_F(FocusTest, AnExplicitOrderWinsAndNavigationFindsNeighbours) {
    auto* focus = panel->gameObject()->AddComponent<FocusManager>();
    auto* a = Control("A", {100, 400});
    auto* b = Control("B", {100, 300});
    auto* c = Control("C", {300, 300});
    // Reading order would be A, B, C, and two Tabs would reach B. With this list they go to C and
    // then A, so the result tells the two orders apart.
    focus->order = {c, a, b};
    Tab();
    Tab();
    EXPECT_EQ(Selected(), "A");
    // Neighbours are found by position, not by the list above: A lies straight above B, C to its
    // right, and nothing above A.
    EXPECT_EQ(b->FindSelectableOnUp(), a);
    EXPECT_EQ(b->FindSelectableOnRight(), c);
    EXPECT_EQ(a->FindSelectableOnUp(), nullptr);
}

TEST_F(FocusTest, WaitUntilClickedWaitsForAUIButton) {
    auto* button = static_cast<Button*>(Control("Accept", {100, 100}));
    bool done = false;
    auto wait = [&]() -> Task<void> {
        // The adapter is a local of the coroutine, so it is destroyed when the coroutine ends, and
        // its listener on the button goes with it.
        Orv::ButtonClickable accept(*button);
        co_await Orv::WaitUntilClicked(accept);
        done = true;
    };
    Routine routine = Routine::Start(wait);
    world.StepFrames(3);
    EXPECT_FALSE(done);
    // The button covers 100 to 250 in x and 100 to 140 in y, so this point lies inside it.
    Click({150, 120});
    world.StepFrames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);  // the adapter took its listener back
}

TEST_F(UIFixture, AWorldSpaceCanvasIsSortedWithTheSpritesAndClickedThroughTheCamera) {
    auto* camera = world.CreateWith<Camera>("Main Camera");
    camera->gameObject()->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});  // 50 pixels per unit, the origin at (500, 250)
    auto* worldCanvas = world.CreateWith<Canvas>("Station buttons");
    worldCanvas->renderMode = RenderMode::WorldSpace;
    worldCanvas->sortingLayerName = "UI";
    auto* rt = worldCanvas->rectTransform();
    rt->SetSizeDelta({400, 200});
    // Brings canvas units down to world units: 400 x 200 at a scale of 0.01 is 4 x 2.
    rt->SetLocalScale({0.01f, 0.01f, 1});
    rt->SetPosition({2, 1, 0});                              // 4 x 2 units around (2, 1)
    auto* image = ImageAt("Serve", {0, 0}, {100, 100}, rt);  // the canvas's lower-left unit: (0..1, 0..1)
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    const DrawList& frame = Frame();
    const DrawCommand* c = frame.FindByObject(image->gameObject()->GetInstanceID());
    ASSERT_NE(c, nullptr);
    // A canvas in the world takes its place among the sprites by sorting layer, so the layer's
    // name must have reached the draw command as its index.
    EXPECT_EQ(c->sortingLayer, SortingLayers::IndexOf("UI"));
    auto corners = SpriteCorners(*c);
    // The image starts at world (0, 0), which is pixel (500, 250), and its top lies one unit
    // higher, at 250 + 50 = 300.
    EXPECT_NEAR(corners[0].position.x, 500.0f, 1e-3f);
    EXPECT_NEAR(corners[2].position.y, 300.0f, 1e-3f);

    // Half a unit right of and above the origin: 500 + 25 and 250 + 25, the middle of the button.
    Click({525, 275});
    EXPECT_EQ(clicks, 1);
    // World x is 75 / 50 = 1.5 here, still on the canvas but past the button's right edge at 1, so
    // the count must stay.
    Click({575, 275});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

TEST_F(FocusTest, TheKeyboardAloneReachesAndWorksEveryControlWithARingAroundTheFocusedOne) {
    panel->gameObject()->AddComponent<FocusManager>();
    auto* play = static_cast<Button*>(Control("Play", {100, 400}));
    auto* options = static_cast<Button*>(Control("Options", {100, 300}));
    auto* toggle = ImageAt("Sound", {100, 200}, {150, 40}, panel)->gameObject()->AddComponent<Toggle>();
    // Starts from a known state, so that the key press further down has to switch it on.
    toggle->SetIsOn(false);
    int played = 0, opened = 0;
    play->onClick.AddListener([&] { ++played; });
    options->onClick.AddListener([&] { ++opened; });

    EXPECT_TRUE(Ring(Frame()).empty());  // nothing focused yet
    Tab();
    Tab();
    ASSERT_EQ(Selected(), "Options");
    auto ring = Ring(Frame());
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[0]->colors[0], FocusRing::outerColor());  // the dark band lies under the bright one
    // Around the control, just outside its edge.
    auto* rt = static_cast<RectTransform*>(options->transform());
    RectF box = ScreenRect(*rt);
    // Both tests together allow a point only where a vertical and a horizontal line of the ring
    // meet, so the strip consists of corners. The distances are compared exactly, without a
    // tolerance.
    for (const Vector2& p : ring[1]->points) {
        EXPECT_TRUE(std::fabs(p.x - box.x) == FocusRing::kGap ||
                    std::fabs(p.x - box.xMax()) == FocusRing::kGap);
        EXPECT_TRUE(std::fabs(p.y - box.y) == FocusRing::kGap ||
                    std::fabs(p.y - box.yMax()) == FocusRing::kGap);
    }

    // Return works the focused button and, further down, Space does the same, so either key is
    // covered.
    Key("Return");
    EXPECT_EQ(opened, 1);
    Tab(true);
    Key("Space");
    EXPECT_EQ(played, 1);
    Tab();
    Tab();
    ASSERT_EQ(Selected(), "Sound");
    Key("Space");
    EXPECT_TRUE(toggle->isOn());
    // Space reached the focused toggle alone; the button focused earlier did not fire again.
    EXPECT_EQ(opened, 1);

    // A pointer press puts the ring away until the keyboard moves again.
    Click({900, 50});
    EXPECT_TRUE(Ring(Frame()).empty());
    Tab();
    EXPECT_EQ(Ring(Frame()).size(), 2u);
    // A control that cannot be used any more loses its ring.
    play->SetInteractable(false);
    // All three controls are disabled, so the check holds whichever of them the last Tab had
    // focused.
    toggle->SetInteractable(false);
    options->SetInteractable(false);
    EXPECT_TRUE(Ring(Frame()).empty());
}
