// The accessibility page of the options, played from the keyboard alone through the real input
// path, and the options it stores.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/ui/FocusRing.h"
#include "menus/AccessibilityOptions.h"
#include "menus/OptionsMenu.h"
#include "tests/menus/StartMenuFixture.h"

namespace menus_test {
namespace {

class AccessibilityTest : public StartMenuTest {
protected:
    AccessibilityTest() { Reset(); }
    ~AccessibilityTest() override { Reset(); }
    static void Reset() {
        engine::ui::Text::SetTextScale(1.0f);
        engine::ReducedMotion::Set(false);
        engine::ui::FocusRing::Hide();
    }

    static std::string Selected() {
        engine::SceneObject* s = engine::EventSystem::currentSelectedGameObject();
        return s ? engine::ObjectPath::Of(*s) : "none";
    }
    void Key(const char* key, bool shift = false) {
        if (shift) engine::Input::SimulateKeyDown("LeftShift");
        engine::Input::SimulateKeyPress(key);
        if (shift) engine::Input::SimulateKeyUp("LeftShift");
        world.StepFrames(1);
    }
    // Tabs until `path` is selected; every stop on the way, in order.
    std::vector<std::string> TabTo(const std::string& path, int most = 20) {
        std::vector<std::string> stops;
        while (most-- > 0 && Selected() != path) {
            Key("Tab");
            stops.push_back(Selected());
        }
        EXPECT_EQ(Selected(), path);
        return stops;
    }

    const std::string panel = Path(kOptions, "Options Panel");
    const std::string page = panel + "/Accessibility Page";
};

TEST_F(AccessibilityTest, TheKeyboardAloneOpensTheOptionsAndSetsBothOptionsWhichAreStored) {
    Open();
    // The menu's controls take turns; the hidden panel's controls are not in the way.
    std::vector<std::string> stops;
    for (int i = 0; i < 12; ++i) {
        Key("Tab");
        stops.push_back(Selected());
    }
    for (const char* control : {"Start Menu/Main Menu/Home/Play Button", "Start Menu/Options/Options Button"})
        EXPECT_NE(std::find(stops.begin(), stops.end(), control), stops.end())
            << control << " in " << ::testing::PrintToString(stops);
    for (const auto& s : stops) EXPECT_EQ(s.find(panel), std::string::npos) << s;
    TabTo(Path(kOptions, "Options Button"));

    Key("Return");
    world.StepSeconds(OptionsMenu::kSlideSeconds);
    EXPECT_EQ(Selected().rfind(panel, 0), 0u) << "the selection moved into the panel: " << Selected();
    // Tab stays in the open panel, around and around.
    for (const auto& s : TabTo(panel + "/Main Page/Accessibility Button"))
        EXPECT_EQ(s.rfind(panel, 0), 0u) << s;

    Key("Space");
    ASSERT_TRUE(Shown(page));
    EXPECT_FALSE(Shown(panel + "/Main Page"));
    EXPECT_EQ(TextOf(panel + "/Title"), "ACCESSIBILITY");
    EXPECT_EQ(Selected(), page + "/Text Size Button");
    EXPECT_EQ(TextOf(page + "/Text Size Button/Label"), "100 %");
    EXPECT_EQ(TextOf(page + "/Reduced Motion Button/Label"), "Off");

    Key("Return");
    EXPECT_EQ(TextOf(page + "/Text Size Button/Label"), "125 %");
    EXPECT_FLOAT_EQ(engine::ui::Text::textScale(), 1.25f);
    Key("Tab");
    EXPECT_EQ(Selected(), page + "/Reduced Motion Button");
    Key("Return");
    EXPECT_EQ(TextOf(page + "/Reduced Motion Button/Label"), "On");
    EXPECT_TRUE(engine::ReducedMotion::enabled());

    // Kept with the other options, and saved.
    auto& store = engine::KeyValueStore::Default();
    EXPECT_FLOAT_EQ(store.GetFloat(AccessibilityOptions::kTextScaleKey), 1.25f);
    EXPECT_EQ(store.GetInt(AccessibilityOptions::kReducedMotionKey), 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(AccessibilityOptions::Json(), R"({"textScale":1.25,"reducedMotion":true})");

    // Escape: back to the main page, then the panel closes and the options button has the
    // selection again.
    Key("Escape");
    EXPECT_TRUE(Shown(panel + "/Main Page"));
    EXPECT_FALSE(Shown(page));
    Key("Escape");
    world.StepSeconds(OptionsMenu::kSlideSeconds);
    EXPECT_FLOAT_EQ(Get<engine::ui::RectTransform>(panel).anchoredPosition().y, OptionsMenu::kHiddenY);
    EXPECT_EQ(Selected(), Path(kOptions, "Options Button"));

    // A new start reads them back; the sizes go round.
    engine::ui::Text::SetTextScale(1.0f);
    engine::ReducedMotion::Set(false);
    AccessibilityOptions::Load(store);
    EXPECT_FLOAT_EQ(engine::ui::Text::textScale(), 1.25f);
    EXPECT_TRUE(engine::ReducedMotion::enabled());
    std::vector<float> round;
    for (float s = 1.0f; round.size() < 5; s = AccessibilityOptions::NextTextScale(s)) round.push_back(s);
    EXPECT_EQ(round, (std::vector<float>{1.0f, 1.25f, 1.5f, 2.0f, 1.0f}));
}

TEST_F(AccessibilityTest, StoredValuesThatAreNotOfferedBecomeTheNearestOneOffered) {
    auto& store = engine::KeyValueStore::Default();
    struct Case {
        float written;
        float applied;
    };
    for (const Case& c : std::vector<Case>{{1.3f, 1.25f}, {7.0f, 2.0f}, {-1.0f, 1.0f}, {1.5f, 1.5f}}) {
        store.SetFloat(AccessibilityOptions::kTextScaleKey, c.written);
        AccessibilityOptions::Load(store);
        EXPECT_FLOAT_EQ(engine::ui::Text::textScale(), c.applied) << c.written;
    }
    store.SetInt(AccessibilityOptions::kTextScaleKey, 2);  // written by hand as a whole number
    store.SetString(AccessibilityOptions::kReducedMotionKey, "yes");
    AccessibilityOptions::Load(store);
    EXPECT_FLOAT_EQ(engine::ui::Text::textScale(), 2.0f);
    EXPECT_FALSE(engine::ReducedMotion::enabled());
}

}  // namespace
}  // namespace menus_test
