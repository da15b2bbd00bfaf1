/*
 * Operates buttons, toggles, sliders, scroll views, dropdowns, event triggers and filled images
 * through simulated input, and checks both the events they raise and how they look or move.
 * Pointer calls are followed by a stepped frame before the results are read, while Click bundles a
 * press and a release. ControlsTest adds a button helper to the UI fixture, and ScrollViewTest
 * builds a complete scroll view on top of it. Expected positions are worked out from the screen
 * rectangles given at creation.
 */
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonThatOpensUrl.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine_ui/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

// With no fade, a button's tint reaches its state colour within one stepped frame, which the
// colour checks rely on.
Button* MakeButton(UIFixture& f, ui::Image* image) {
    auto* b = image->gameObject()->AddComponent<Button>();
    b->colors.fadeDuration = 0.0f;
    (void)f;
    return b;
}

class ControlsTest : public UIFixture {
protected:
    Button* ButtonAt(const std::string& name, Vector2 lowerLeft, Vector2 size = {100, 40}) {
        return MakeButton(*this, ImageAt(name, lowerLeft, size));
    }
};

TEST_F(ControlsTest, ButtonHandlersCanBeRemovedAndReplacedAndItsStateShows) {
    Button* b = ButtonAt("Close", {100, 100});
    b->colors.highlightedColor = Color{0.9f, 0.9f, 0.9f, 1};
    b->colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    auto* image = b->GetComponent<ui::Image>();
    std::vector<std::string> calls;
    // AddListener returns an id, the handle for removing this one handler later while the second
    // stays.
    int first = b->onClick.AddListener([&] { calls.push_back("first"); });
    b->onClick.AddListener([&] { calls.push_back("second"); });
    Click({150, 120});
    b->onClick.RemoveListener(first);
    Click({150, 120});
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { calls.push_back("only"); });
    Click({150, 120});
    // The first click reaches both handlers in the order they were added, the second only the
    // remaining one, and the third only the replacement.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "only"}));

    // Over it: highlighted (selected wins once clicked, so deselect first).
    EventSystem::SetSelectedGameObject(nullptr);
    Input::SimulatePointerMove({150, 120});
    world.StepFrames(1);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(image->tint(), b->colors.highlightedColor);
    Input::SimulatePointerDown({150, 120});
    world.StepFrames(1);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image->tint(), b->colors.pressedColor);
    Input::SimulatePointerUp({150, 120});  // a click
    // Release and move are queued for the same frame and handled in order, so the release still
    // lands on the button and counts as a click. Afterwards the pointer is elsewhere and the
    // button shows Selected, not Highlighted.
    Input::SimulatePointerMove({600, 400});
    world.StepFrames(1);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
    // Disabling also takes the selection away, so no key press can submit the button until it is
    // enabled and selected again.
    b->SetInteractable(false);
    world.StepFrames(1);
    EXPECT_EQ(image->tint(), b->colors.disabledColor);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    Click({150, 120});
    EXPECT_EQ(calls.size(), 5u);

    // Submitting a selected button clicks it.
    b->SetInteractable(true);
    b->Select();
    Key("Return");
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(ControlsTest, TogglesFlipAndAGroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* t =
            ImageAt("Flag " + std::to_string(i), {100.0f + 120.0f * static_cast<float>(i), 100}, {100, 40})
                ->gameObject()
                ->AddComponent<Toggle>();
        auto* check = ImageAt("Check", {0, 0}, {20, 20}, t->transform());
        t->graphic = check;
        // The initial state is set before the toggle joins the group and before the listener is
        // added, so changes starts out empty.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [&, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(t);
    }
    Click({350, 120});  // the third
    // The toggles start at x 100, 220 and 340, so 350 hits the third. The group switches the old
    // one off before the new one reports that it is on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    Click({350, 120});  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // The check marks fade instead of jumping, so time has to pass before their alpha is exactly 0
    // or 1.
    world.StepSeconds(0.2);
    EXPECT_EQ(toggles[0]->graphic->tint().a, 0.0f);
    EXPECT_EQ(toggles[2]->graphic->tint().a, 1.0f);

    // Clicking the toggle that is on now switches it off, which leaves the group with none on.
    group->allowSwitchOff = true;
    changes.clear();
    world.StepSeconds(0.5);
    Click({350, 120});
    EXPECT_EQ(changes, (std::vector<std::string>{"2 off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, ASliderFollowsThePointerFromPressToRelease) {
    auto* background = ImageAt("Volume", {100, 100}, {200, 20});
    auto* slider = background->gameObject()->AddComponent<Slider>();
    auto* fillArea = UIBuilder::CreateStretched("Fill Area", background->transform());
    auto* fill = UIBuilder::CreateStretched("Fill", fillArea);
    fill->gameObject()->AddComponent<ui::Image>();
    auto* handleArea = UIBuilder::CreateStretched("Handle Slide Area", background->transform());
    auto* handle = Element("Handle", {0, 0}, {0, 0}, {10, 0}, handleArea);
    // A centred pivot puts the middle of the handle at the position of the value, which the last
    // check measures.
    handle->SetPivot({0.5f, 0.5f});
    handle->gameObject()->AddComponent<ui::Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    Input::SimulatePointerDown({150, 110});  // a quarter along
    world.StepFrames(1);
    // The track runs from x 100 to 300, so 150 is (150 - 100) / 200 = 0.25, and the move to 155
    // gives 0.275.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Input::SimulatePointerMove({155, 110});  // dragged at once, no threshold
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.275f);
    // 400 would be 1.5 along the track and is limited to 1. The release at the same spot raises no
    // further event, so three values are recorded.
    Input::SimulatePointerMove({400, 110});  // past the end
    Input::SimulatePointerUp({400, 110});
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.275f, 1.0f}));
    EXPECT_NEAR(ScreenRect(*fill).width, 200.0f, 1e-3f);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Whole numbers round 3.4 to 3. On the new range of 0 to 10 that fills 3 / 10 * 200 = 60
    // pixels and puts the handle at 100 + 60 = 160.
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
    world.StepFrames(1);
    EXPECT_NEAR(ScreenRect(*fill).width, 60.0f, 1e-3f);
    EXPECT_NEAR(ScreenRect(*handle).center().x, 160.0f, 1e-3f);
}

// Eight rows of 50 fill content 400 high behind a view 100 high, which leaves 300 to scroll. The
// constructor also wires up a vertical scroll bar, so tests can move the content from either side.
class ScrollViewTest : public ControlsTest {
protected:
    ScrollViewTest() {
        auto* view = ImageAt("Scroll View", {100, 100}, {200, 100});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        // The inset of 20 on the right leaves room for the scroll bar, which stands at x 280 to
        // 300.
        auto* viewport = UIBuilder::CreateStretched("Viewport", view->transform(), {0, 0}, {20, 0});
        viewport->gameObject()->AddComponent<RectMask2D>();
        content = UIBuilder::Create("Content", viewport);
        // Anchors and pivot at the top edge make the anchored y equal to the distance scrolled: 0
        // at the top, 300 at the bottom.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 400});
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 8; ++i) {
            auto* row = ImageAt("Row " + std::to_string(i), {0, 0}, {180, 50}, content);
            row->rectTransform()->SetAnchorMin({0, 1});
            row->rectTransform()->SetAnchorMax({0, 1});
            row->rectTransform()->SetPivot({0, 1});
            // Rows hang downwards from the top edge, so row 2 begins 100 below it.
            row->rectTransform()->SetAnchoredPosition({0, -50.0f * static_cast<float>(i)});
            buttons.push_back(MakeButton(*this, row));
        }
        auto* barImage = ImageAt("Scrollbar", {280, 100}, {20, 100});
        bar = barImage->gameObject()->AddComponent<Scrollbar>();
        // The bar's value grows upwards to match the normalized position, where 1 is the top of
        // the list.
        bar->direction = SliderDirection::BottomToTop;
        auto* area = UIBuilder::CreateStretched("Sliding Area", barImage->transform());
        auto* handle = UIBuilder::CreateStretched("Handle", area);
        handle->gameObject()->AddComponent<ui::Image>();
        bar->handleRect = handle;
        scroll->content = content;
        scroll->viewport = viewport;
        scroll->horizontal = false;
        // Clamping and no inertia stop the content exactly where the input puts it, with no
        // overshoot or glide to wait for.
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        scroll->verticalScrollbar = bar;
        // Enabled again so that it listens to the scroll bar it now has.
        scroll->SetEnabled(false);
        scroll->SetEnabled(true);
        world.StepFrames(1);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    std::vector<Button*> buttons;
};

TEST_F(ScrollViewTest, DraggingScrollsWithoutClickingAndATapStillClicks) {
    int clicks = 0;
    for (auto* b : buttons) b->onClick.AddListener([&] { ++clicks; });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // The handle shows the visible share of the content: 100 / 400 = 0.25.
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);

    // The press lands on row 0, a button, and the pointer then travels 100 pixels up. That makes
    // it a drag, so the button must not click on release.
    Input::SimulatePointerDown({150, 180});
    world.StepFrames(1);
    Input::SimulatePointerMove({150, 200});
    world.StepFrames(1);
    Input::SimulatePointerMove({150, 280});
    Input::SimulatePointerUp({150, 280});
    world.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f);
    // 100 of the 300 pixels are scrolled, so 1 - 100 / 300 = 2/3 remains, and the bar follows to
    // the same value.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(bar->value(), 2.0f / 3.0f, 1e-4f);

    // The content moved up by 100: row 2 (100..150 below its top) is now at screen y 150..200,
    // row 1 above the viewport's top edge (200).
    world.StepSeconds(0.5);
    Click({150, 160});
    EXPECT_EQ(clicks, 1);
    // Rows hidden by the viewport do not catch the pointer.
    Click({150, 230});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, TheWheelTheScrollBarAndScrollToTopMoveTheContent) {
    scroll->scrollSensitivity = 45;
    Input::SimulatePointerMove({150, 150});
    Input::SimulateScroll({0, -2});  // towards the player: further down the list
    world.StepFrames(1);
    // Two wheel steps at a sensitivity of 45 move the content by 90. The following 20 would add
    // 900 and are stopped at 300.
    EXPECT_NEAR(content->anchoredPosition().y, 90.0f, 1e-3f);
    Input::SimulateScroll({0, -20});  // clamped at the bottom
    world.StepFrames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    std::vector<Vector2> seen;
    // Added after the wheel input, so the list holds just the changes made through the bar and
    // ScrollToTop.
    scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p); });
    // The bar moves the content at once, without a frame in between: 0.5 of 300 is 150.
    // ScrollToTop works the other way round and carries the bar along to 1.
    bar->SetValue(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 150.0f, 1e-3f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back().y, 0.5f, 1e-4f);
    scroll->ScrollToTop();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
}

TEST_F(ControlsTest, ADropdownOpensItsListAndAChoiceClosesIt) {
    auto* box = ImageAt("Gender", {100, 300}, {200, 30});
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    dropdown->captionText = TextIn(box->transform(), "", 14);
    dropdown->AddOptions({"no-tell", "female", "male", "other"});
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    world.StepFrames(1);
    // With nothing chosen yet, the caption shows option 0, and the item for it is the one switched
    // on when the list opens.
    EXPECT_EQ(dropdown->captionText->text(), "no-tell");
    // Set on the template before the list is opened; the opened list is then expected to carry the
    // same value.
    dropdown->GetOrBuildTemplate()->GetComponent<ScrollRect>()->scrollSensitivity = 45;

    Click({150, 315});
    ASSERT_TRUE(dropdown->IsExpanded());
    SceneObject* list = dropdown->list();
    EXPECT_EQ(list->GetComponent<ScrollRect>()->scrollSensitivity, 45);
    // Items are 28 high, the first one's top 2 below the dropdown.
    auto items = list->GetComponentsInChildren<DropdownItem>();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2]->text->text(), "male");
    EXPECT_TRUE(items[0]->toggle->isOn());
    world.StepSeconds(0.5);
    // The first item's top is at 300 - 2 = 298. Two items of 28 lower is 242, and half an item
    // more gives 228, the middle of the third.
    Click({150, 298 - 28 * 2 - 14});  // the third item
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text(), "male");
    EXPECT_FALSE(dropdown->IsExpanded());

    // A click beside the open list closes it unchanged.
    world.StepSeconds(0.5);
    Click({150, 315});
    ASSERT_TRUE(dropdown->IsExpanded());
    world.StepSeconds(0.5);
    // Far from both the box and the list, so this closes the list without adding to the recorded
    // choices.
    Click({800, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen.size(), 1u);
    // The check for a leftover Blocker object under the canvas comes one frame after the list has
    // closed.
    world.StepFrames(1);
    EXPECT_EQ(canvas->transform()->Find("Blocker"), nullptr);
}

TEST_F(ControlsTest, AnEventTriggerTakesOnlyItsOwnEvents) {
    // A click trigger on a row does not take the drags of the scroll view behind it.
    auto* view = ImageAt("List", {100, 100}, {200, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = UIBuilder::CreateStretched("Content", view->transform());
    auto* row = ImageAt("Row", {0, 0}, {200, 50}, content);
    auto* trigger = row->gameObject()->AddComponent<EventTrigger>();
    scroll->content = content;
    // The content is exactly as large as the view, so clamped movement would leave it no room and
    // the drag could not be seen.
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = false;
    int clicks = 0, downs = 0;
    // Listening for click and press does not claim drags: those pass on to the scroll view, which
    // moves by the 40 pixels dragged, and the trigger counts no second click.
    trigger->AddListener(EventTriggerType::PointerClick, [&] { ++clicks; });
    trigger->AddListener(EventTriggerType::PointerDown, [&] { ++downs; });
    Click({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);

    world.StepSeconds(0.5);
    Input::SimulatePointerDown({150, 120});
    world.StepFrames(1);
    Input::SimulatePointerMove({150, 160});
    Input::SimulatePointerUp({150, 160});
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 40.0f, 1e-3f);
}

TEST_F(ControlsTest, AUrlButtonOpensOnThePressAndThenRunsItsAction) {
    // Openings are checked through the recorded count and last URL, so no browser needs to start.
    Application::SetLaunchBrowser(false);
    Button* b = ButtonAt("Survey", {100, 100});
    auto* link = b->gameObject()->AddComponent<ButtonThatOpensUrl>();
    link->url = "https://example.org/survey?pid=7";
    std::vector<std::string> order;
    // Reading the last opened URL inside the action proves that the opening came before the
    // action.
    link->actionAfterOpeningUrl = [&] { order.push_back("action after " + Application::LastOpenedURL()); };
    b->onClick.AddListener([&] { order.push_back("click"); });
    // The count may already be above zero from earlier use, so the checks compare against this
    // starting value.
    int before = Application::OpenedURLCount();

    Input::SimulatePointerDown({150, 120});
    world.StepFrames(1);
    // The URL opens while the pointer is still down. The button's own click follows on release, so
    // it comes last in the order.
    EXPECT_EQ(Application::OpenedURLCount(), before + 1);
    EXPECT_EQ(order, (std::vector<std::string>{"action after https://example.org/survey?pid=7"}));
    Input::SimulatePointerUp({150, 120});
    world.StepFrames(1);
    EXPECT_EQ(order.back(), "click");

    // Disabling the link component leaves the button clickable but opens nothing more.
    link->SetEnabled(false);
    world.StepSeconds(0.5);
    Click({150, 120});
    EXPECT_EQ(Application::OpenedURLCount(), before + 1);
    Application::ResetFacts();
}

TEST_F(ControlsTest, FilledImagesShowOnlyTheirFilledPart) {
    auto* bar = ImageAt("Bar", {100, 100}, {200, 20});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    const DrawCommand* c = Frame().FindByObject(bar->gameObject()->GetInstanceID());
    ASSERT_NE(c, nullptr);
    auto corners = SpriteCorners(*c);
    // Corners 0 and 1 give the left and right edges: a quarter of 200 starting at x 100 ends at
    // 150. From the other origin the filled part begins at 300 - 50 = 250.
    EXPECT_NEAR(corners[0].position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(corners[1].position.x, 150.0f, 1e-3f);
    bar->fillOrigin = 1;
    c = Frame().FindByObject(bar->gameObject()->GetInstanceID());
    EXPECT_NEAR(SpriteCorners(*c)[0].position.x, 250.0f, 1e-3f);

    // A clock: a radial fill from the top, clockwise.
    auto* clock = ImageAt("Clock", {400, 100}, {100, 100});
    clock->type = ImageType::Filled;
    clock->fillMethod = FillMethod::Radial360;
    clock->fillOrigin = 2;
    // One amount for each quarter of the circle, so the mesh is tested with its edge in all four
    // quadrants.
    for (float amount : {0.1f, 0.3f, 0.6f, 0.95f}) {
        clock->SetFillAmount(amount);
        c = Frame().FindByObject(clock->gameObject()->GetInstanceID(), DrawKind::Mesh);
        ASSERT_NE(c, nullptr) << amount;
        // The triangles cover exactly the points IsFilledAt answers for.
        auto inMesh = [&](Vector2 p) {
            // The mesh is a plain triangle list: three consecutive vertices form one triangle,
            // with no sharing through indices.
            for (std::size_t i = 0; i + 2 < c->mesh.size(); i += 3) {
                Vector2 a = c->mesh[i].position, b = c->mesh[i + 1].position, d = c->mesh[i + 2].position;
                // The sign of this cross product tells on which side of the line from o to q the
                // point r lies; zero means on the line.
                auto side = [](Vector2 o, Vector2 q, Vector2 r) {
                    return (q.x - o.x) * (r.y - o.y) - (q.y - o.y) * (r.x - o.x);
                };
                float s1 = side(a, b, p), s2 = side(b, d, p), s3 = side(d, a, p);
                // A point is inside when it lies on the same side of all three edges. Both signs
                // are accepted, so the winding of the triangles does not matter, and points on an
                // edge count as inside.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        int mismatches = 0;
        // Samples 20 by 20 points, 5 apart. Starting at -47.5 keeps them off the horizontal and
        // vertical centre lines, where the fill begins. The mesh is in screen space around (450,
        // 150), while IsFilledAt counts from the image's lower-left corner, so its centre is (50,
        // 50).
        for (float y = -47.5f; y < 50; y += 5)
            for (float x = -47.5f; x < 50; x += 5)
                if (inMesh({450 + x, 150 + y}) != clock->IsFilledAt({50 + x, 50 + y})) ++mismatches;
        EXPECT_EQ(mismatches, 0) << amount;
    }
    // A quarter from the top, clockwise: the upper right (the pivot is the lower-left corner).
    clock->SetFillAmount(0.25f);
    EXPECT_TRUE(clock->IsFilledAt({70, 70}));
    EXPECT_FALSE(clock->IsFilledAt({30, 70}));
    EXPECT_FALSE(clock->IsFilledAt({70, 30}));
    // An empty fill produces no mesh command, so the lookup finds nothing instead of an empty
    // mesh.
    clock->SetFillAmount(0.0f);
    EXPECT_EQ(Frame().FindByObject(clock->gameObject()->GetInstanceID(), DrawKind::Mesh), nullptr);
}

}  // namespace
