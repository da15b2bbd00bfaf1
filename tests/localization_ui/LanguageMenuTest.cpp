// Flag buttons: a click switches the language, the menu marks the clicked flag.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "localization/LanguageButton.h"
#include "localization/LanguageMenu.h"
#include "tests/localization_ui/LocalizationUIFixture.h"

namespace localization_ui_test {
namespace {

// Each flag button's own Image is its selection frame; the flag is a child image, which still
// catches the pointer while the frame is hidden.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                    {"type": "Localization"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "$play"}}]},
    {"name": "Flags", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "LanguageMenu"}], "children": [
      {"name": "English",
       "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                           "anchoredPosition": [100, 100], "sizeDelta": [80, 50]}},
                      {"type": "Image"}, {"type": "Button"},
                      {"type": "LanguageButton", "fields": {"buttonLanguage": "English"}}],
       "children": [{"name": "Flag", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "anchoredPosition": [0, 0], "sizeDelta": [-10, -10]}},
         {"type": "Image"}]}]},
      {"name": "Danish",
       "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                           "anchoredPosition": [300, 100], "sizeDelta": [80, 50]}},
                      {"type": "Image"}, {"type": "Button"},
                      {"type": "LanguageButton", "fields": {"buttonLanguage": "Danish"}}],
       "children": [{"name": "Flag", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "anchoredPosition": [0, 0], "sizeDelta": [-10, -10]}},
         {"type": "Image"}]}]}
    ]}
  ]}
]})";

class LanguageMenuTest : public LocalizationUIFixture {
protected:
    // Looks at the Image on the button object itself, which is the frame; the child's Image stays
    // out of it.
    static bool Marked(std::string_view flag) {
        return Object(std::string("Canvas/Flags/") + std::string(flag))
            .GetComponent<engine::ui::Image>()
            ->enabled();
    }
    // A frame has to run after the simulated click before its effects can be checked.
    void Click(engine::Vector2 screen) {
        engine::Input::SimulateClick(screen);
        world.StepFrames(1);
    }
};

TEST_F(LanguageMenuTest, TheCurrentLanguageIsMarkedWhenTheButtonsWake) {
    world.LoadLayout("Menu", kMenu);
    // The mark is already right after loading, with no frame stepped.
    EXPECT_TRUE(Marked("English"));  // nothing stored: the default language
    EXPECT_FALSE(Marked("Danish"));

    // Written straight into the store, past the language setter, so neither saves nor
    // languageChanges moves. It has to be there before the layout loads again, because the buttons
    // take their mark when they wake.
    store[Localization::LANGUAGE_KEY] = static_cast<int>(Language::Danish);
    world.LoadLayout("Menu", kMenu);
    EXPECT_FALSE(Marked("English"));
    EXPECT_TRUE(Marked("Danish"));
    EXPECT_EQ(Shown("Canvas/Play"), "Spil");
}

TEST_F(LanguageMenuTest, AClickStoresTheLanguageAndMarksOnlyThatFlag) {
    world.LoadLayout("Menu", kMenu);
    auto& english = *Object("Canvas/Flags/English").GetComponent<Orv::LanguageButton>();
    // The layout gives the button only its language, so the link to the menu on the parent object
    // must have been found by the button itself.
    EXPECT_EQ(english.languageMenu.Get(), Object("Canvas/Flags").GetComponent<Orv::LanguageMenu>());
    world.StepFrames(1);

    // Danish's button starts at (300, 100) and is 80 x 50, so it covers x 300 to 380 and y 100 to
    // 150, with (340, 125) as its centre. The flag is 10 smaller each way and covers 305 to 375
    // and 105 to 145.
    Click({340, 125});  // on Danish's flag, inside its hidden frame

    EXPECT_EQ(StoredLanguage(), static_cast<int>(Language::Danish));
    // One click must give exactly one save and one change event, although both the button and the
    // menu take part.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_EQ(Shown("Canvas/Play"), "Spil");
    EXPECT_TRUE(Marked("Danish"));
    EXPECT_FALSE(Marked("English"));

    // The centre of English's button, which covers x 100 to 180. Its frame is hidden by now, so
    // the way back also depends on the child flag catching the click.
    Click({140, 125});
    EXPECT_EQ(StoredLanguage(), static_cast<int>(Language::English));
    EXPECT_EQ(languageChanges, 2);
    EXPECT_EQ(Shown("Canvas/Play"), "Play");
    EXPECT_TRUE(Marked("English"));
    EXPECT_FALSE(Marked("Danish"));

    // Right of Danish's edge at 380 and above the top edge at 150, so no button is hit and the
    // count stays at 2.
    Click({600, 400});  // beside the flags
    EXPECT_EQ(languageChanges, 2);
}

TEST_F(LanguageMenuTest, ARemovedButtonComponentNoLongerClicks) {
    world.LoadLayout("Menu", kMenu);
    // Only the LanguageButton component goes. The Button and both images stay, so the click below
    // still lands on something clickable.
    engine::Destroy(Object("Canvas/Flags/Danish").GetComponent<Orv::LanguageButton>());
    // Lets the destruction take effect before the click.
    world.StepFrames(1);

    Click({340, 125});
    EXPECT_EQ(languageChanges, 0);
    // No value at all, which is different from a stored 0: that would mean Danish.
    EXPECT_EQ(StoredLanguage(), std::nullopt);
}

}  // namespace
}  // namespace localization_ui_test
