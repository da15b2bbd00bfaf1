/*
 * Checks how nested canvas groups affect drawing, control state and pointer input. Alpha tests
 * look up an image's draw command by its object id and compare the colour that would be drawn;
 * input tests click at screen positions and count who receives the click. Group settings pass down
 * to what lies below, unless a lower group ignores its parents.
 */
#include "engine/input/EventHandlers.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine_ui/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

// Stands for a clickable object in the world rather than in the UI; paired with a collider, it
// counts the clicks the UI lets through.
struct WorldTap : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(UIFixture, GroupAlphaMultipliesDownTheHierarchy) {
    auto* outer = UIBuilder::CreateStretched("Outer", root());
    auto* inner = UIBuilder::CreateStretched("Inner", outer);
    auto* image = ImageAt("Image", {10, 10}, {50, 50}, inner);
    image->color = Color{1, 1, 1, 0.8f};
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    int id = image->gameObject()->GetInstanceID();

    const DrawCommand* drawn = Frame().FindByObject(id);
    ASSERT_NE(drawn, nullptr);
    // The image's own alpha multiplies with both groups: 0.8 * 0.5 * 0.5 = 0.2. EffectiveAlpha
    // covers just the groups and gives 0.25.
    EXPECT_FLOAT_EQ(drawn->color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*image->gameObject()), 0.25f);

    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(Frame().FindByObject(id)->color.a, 0.8f * 0.5f);

    innerGroup->SetIgnoreParentGroups(false);
    outerGroup->SetAlpha(0.0f);
    // At zero alpha the image yields no draw command at all, not a transparent one.
    EXPECT_EQ(Frame().FindByObject(id), nullptr);
    outerGroup->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(Frame().FindByObject(id)->color.a, 0.8f * 0.5f);
}

TEST_F(UIFixture, InteractableCascadesToEveryControlBelow) {
    auto* panel = UIBuilder::CreateStretched("Panel", root());
    auto* sub = UIBuilder::CreateStretched("Sub", panel);
    auto* image = ImageAt("Login", {100, 100}, {200, 50}, sub);
    auto* button = image->gameObject()->AddComponent<Button>();
    // Without a fade the disabled tint is complete after a single frame, so it can be compared
    // exactly.
    button->colors.fadeDuration = 0.0f;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();

    Click({150, 120});
    EXPECT_EQ(clicks, 1);
    // The group sits two levels above the button, whose own interactable setting is never changed
    // here.
    group->SetInteractable(false);
    world.StepFrames(1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    Click({150, 120});
    EXPECT_EQ(clicks, 1);

    // A group below that ignores its parents decides for itself.
    auto* subGroup = sub->gameObject()->AddComponent<CanvasGroup>();
    subGroup->SetIgnoreParentGroups(true);
    Click({150, 120});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(UIFixture, UIBlocksWorldPointerInputWhereABlockingGroupCoversItAndNotElsewhere) {
    auto* camera = world.CreateWith<Camera>("Main Camera");
    camera->gameObject()->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});  // 50 pixels per unit; the origin at (500, 250)
    auto tapAt = [&](const char* name, float x) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition({x, 0, 0});
        o->AddComponent<BoxCollider2D>();
        return o->AddComponent<WorldTap>();
    };
    WorldTap* left = tapAt("Left", -5);   // screen x 250
    WorldTap* right = tapAt("Right", 5);  // screen x 750

    // A loader panel over the left half: transparent, but catching the pointer.
    auto* loader = ImageAt("Loader", {0, 0}, {500, 500});
    auto* group = loader->gameObject()->AddComponent<CanvasGroup>();
    // Zero alpha hides the loader but does not stop it from catching clicks; blocking is a
    // separate setting.
    group->SetAlpha(0.0f);

    // The loader covers x 0 to 500, so the object at 250 is shielded and the one at 750 is not.
    Click({250, 250});
    Click({750, 250});
    EXPECT_EQ(left->clicks, 0);
    EXPECT_EQ(right->clicks, 1);
    // The hover queries are read after a pointer move and a frame, which let the event system find
    // what lies under the pointer.
    Input::SimulatePointerMove({250, 250});
    world.StepFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_EQ(EventSystem::ObjectUnderPointer(), loader->gameObject());

    group->SetBlocksRaycasts(false);
    Click({250, 250});
    EXPECT_EQ(left->clicks, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    // The graphic's own flag does the same.
    group->SetBlocksRaycasts(true);
    // With the group blocking again, a click that reaches the world can only be due to this flag.
    loader->raycastTarget = false;
    Click({250, 250});
    EXPECT_EQ(left->clicks, 2);
}

}  // namespace
