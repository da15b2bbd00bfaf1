/*
 * Loads the Gallery scene at a fixed screen size and checks it as a whole: a log free of errors
 * and warnings, the presence of each kind of widget, the contents of the last draw list, and what
 * the pointer hits. The counts are tied to the scene's content, so adding a toggle, input field,
 * mesh or art sprite there means changing the numbers here.
 */
#include <set>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonThatOpensUrl.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine_ui/UIFixture.h"
#include "tests/support/LogRecorder.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

TEST_F(UIFixture, TheGalleryLayoutShowsEveryWidget) {
    // Created before the load, so that messages logged while loading are counted too.
    test_support::LogRecorder log;
    // The pointer positions at the end depend on this size: (640, 360) is its centre, and the
    // world point (-6.6, 1) at 72 pixels per unit becomes (164.8, 432).
    Device::SetScreen(1280, 720, 96.0f);
    SceneManager::LoadScene("Gallery");
    world.StepFrames(2);
    // The failure text is the first recorded line of whatever severity, so it may not be the one
    // that was counted.
    EXPECT_EQ(log.Count(LogSeverity::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 0) << (log.lines().empty() ? "" : log.lines().front().text);

    EXPECT_GE(FindObjectsByType<Button>().size(), 3u);
    EXPECT_EQ(FindObjectsByType<Toggle>().size(), 3u);
    EXPECT_NE(FindFirstObjectByType<Slider>(), nullptr);
    EXPECT_NE(FindFirstObjectByType<Scrollbar>(), nullptr);
    EXPECT_NE(FindFirstObjectByType<ScrollRect>(), nullptr);
    EXPECT_NE(FindFirstObjectByType<CanvasGroup>(), nullptr);
    EXPECT_NE(FindFirstObjectByType<EventTrigger>(), nullptr);
    EXPECT_NE(FindFirstObjectByType<FocusManager>(), nullptr);
    EXPECT_NE(FindFirstObjectByType<ButtonThatOpensUrl>(), nullptr);
    auto* dropdown = FindFirstObjectByType<Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->captionText->text(), "English");
    EXPECT_EQ(FindObjectsByType<InputField>().size(), 2u);

    std::set<std::string> texts;
    int meshes = 0, placeholders = 0, sprites = 0;
    for (const DrawCommand& c : RenderPipeline::LastDrawList()) {
        // Texts are compared whole, so a label split into several styled runs would not match its
        // full wording.
        if (c.kind == DrawKind::Text) texts.insert(c.text);
        if (c.kind == DrawKind::Mesh) ++meshes;
        if (c.kind == DrawKind::Sprite && c.isPlaceholder()) ++placeholders;
        // rfind with position 0 is a prefix test: only paths that begin with "art/" count.
        if (c.kind == DrawKind::Sprite && c.picturePath().rfind("art/", 0) == 0) ++sprites;
    }
    for (const char* expected :
         {"Start cooking", "Project site", "Locked", "English", "Music volume", "********",
          "player@example.org", "Scroll view", "Radial fill 65%", "Serve (world canvas)"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    EXPECT_EQ(meshes, 1);  // the clock
    EXPECT_EQ(placeholders, 0);
    EXPECT_EQ(sprites, 7);

    // The world's sprites under the pointer, the UI panel over its part of the screen.
    EXPECT_EQ(EventSystem::RaycastAll({640 + 72 * -6.6f, 360 + 72 * 1.0f}).front().gameObject->name(),
              "Fridge");
    EXPECT_TRUE(EventSystem::RaycastAll({1000, 100}).front().ui);
}

}  // namespace
