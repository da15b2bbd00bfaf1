// A screen whose "$token" texts are translated by a "Localization" component and follow the
// language from then on.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "localization/LocalizationComponent.h"
#include "localization/LocalizationListener.h"
#include "localization/LocalizationTextField.h"
#include "localization/SceneLocalization.h"
#include "tests/localization_ui/LocalizationUIFixture.h"

namespace localization_ui_test {
namespace {

// The Localization component starts disabled so that the test can listen before the first pass.
constexpr const char* kScreen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Localization", "enabled": false}],
     "children": [
      {"name": "Title", "components": [{"type": "RectTransform"},
                                       {"type": "Text", "fields": {"text": "$Greeting"}},
                                       {"type": "LocalizationListener"}]},
      {"name": "Play", "components": [{"type": "RectTransform"},
                                      {"type": "Text", "fields": {"text": "$PLAY", "supportRichText": false}}]},
      {"name": "Score", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Score 12"}}]},
      {"name": "Missing", "components": [{"type": "RectTransform"},
                                         {"type": "Text", "fields": {"text": "$NoSuchToken"}},
                                         {"type": "LocalizationListener"}]},
      {"name": "OnlyEnglish", "components": [{"type": "RectTransform"},
                                             {"type": "Text", "fields": {"text": "$englishonly"}}]},
      {"name": "Hidden", "active": false, "children": [
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "$play"}}]}]}
    ]}
  ]}
]})";

// Counts how often the listeners on Title, which has a known token, and Missing, which has an
// unknown one, are called.
class ScreenLocalization : public LocalizationUIFixture {
protected:
    void LoadScreen() {
        world.LoadLayout("Screen", kScreen);
        Object("Canvas/Panel/Title").GetComponent<Orv::LocalizationListener>()->Listen.AddListener([this] {
            ++titleListens;
        });
        Object("Canvas/Panel/Missing").GetComponent<Orv::LocalizationListener>()->Listen.AddListener([this] {
            ++missingListens;
        });
        // The first pass runs inside this call; the tests check its results without stepping a
        // frame.
        Object("Canvas/Panel").GetComponent<Orv::LocalizationComponent>()->SetEnabled(true);
    }
    // The service is asked by text element and not by path, so the text is wrapped first, as rich
    // or basic according to its own flag. The result is nullopt for a text that is not registered.
    static std::optional<std::string> TokenOf(std::string_view path) {
        engine::ui::Text& text = TextOf(path);
        const auto element = text.supportRichText ? Orv::LocalizationTextField::Rich(&text)
                                                  : Orv::LocalizationTextField::Basic(&text);
        return Localization::RegisteredToken(*element);
    }

    int titleListens = 0;
    int missingListens = 0;
};

TEST_F(ScreenLocalization, EnablingTranslatesDollarTextsUnderTheObject) {
    LoadScreen();

    EXPECT_EQ(Shown("Canvas/Panel/Title"), "Hello");
    EXPECT_EQ(Shown("Canvas/Panel/Play"), "Play");  // tokens match in any letter case
    EXPECT_EQ(Shown("Canvas/Panel/Score"), "Score 12");
    // An unknown token loses its dollar sign and shows its bare name.
    EXPECT_EQ(Shown("Canvas/Panel/Missing"), "NoSuchToken");
    EXPECT_EQ(Shown("Canvas/Panel/OnlyEnglish"), "Only English");
    EXPECT_EQ(Shown("Canvas/Panel/Hidden/Label"), "Play");  // inactive objects too

    // The four are Title, Play, OnlyEnglish and the hidden Label. Score has no dollar sign and
    // Missing has no row in the sheet.
    EXPECT_EQ(Localization::RegisteredCount(), 4u);
    // The layout says "$PLAY", but the registered token is in lower case.
    EXPECT_EQ(TokenOf("Canvas/Panel/Play"), "play");
    EXPECT_EQ(TokenOf("Canvas/Panel/Missing"), std::nullopt);
    EXPECT_EQ(TokenOf("Canvas/Panel/Score"), std::nullopt);
    // The listener hears the pass whether or not its text changed.
    EXPECT_EQ(titleListens, 1);
    EXPECT_EQ(missingListens, 1);

    // Enabled again: the texts no longer start with "$", so nothing new is registered.
    auto* localization = Object("Canvas/Panel").GetComponent<Orv::LocalizationComponent>();
    // Switching off and on gives a second pass. It registers nothing, yet the listener is called
    // again, so its count goes from 1 to 2.
    localization->SetEnabled(false);
    localization->SetEnabled(true);
    EXPECT_EQ(Localization::RegisteredCount(), 4u);
    EXPECT_EQ(Shown("Canvas/Panel/Title"), "Hello");
    EXPECT_EQ(titleListens, 2);
}

TEST_F(ScreenLocalization, ChangingTheLanguageUpdatesRegisteredTexts) {
    LoadScreen();

    // The texts follow within this call, with no frame needed in between.
    Localization::language(Language::Danish);

    // Danish is the first language column, so its stored value is 0.
    EXPECT_EQ(StoredLanguage(), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_EQ(Shown("Canvas/Panel/Title"), "Hej");
    EXPECT_EQ(Shown("Canvas/Panel/Play"), "Spil");
    EXPECT_EQ(Shown("Canvas/Panel/Hidden/Label"), "Spil");
    EXPECT_EQ(Shown("Canvas/Panel/OnlyEnglish"), "Only English");  // no Danish text: it keeps its own
    EXPECT_EQ(Shown("Canvas/Panel/Missing"), "NoSuchToken");       // never registered
    // One call from the first pass and one from the language change. Missing's listener stays at
    // 1, because a change reaches registered texts only.
    EXPECT_EQ(titleListens, 2);
    EXPECT_EQ(missingListens, 1);

    // A second change starts from Danish texts without any "$", so the translation must come from
    // the registered token and not from what is on screen.
    Localization::language(Language::German);
    EXPECT_EQ(Shown("Canvas/Panel/Title"), "Hallo");
    EXPECT_EQ(Shown("Canvas/Panel/Hidden/Label"), "Spielen");
}

TEST_F(ScreenLocalization, ADestroyedTextIsDroppedAtTheNextChange) {
    LoadScreen();
    ASSERT_EQ(Localization::RegisteredCount(), 4u);

    // Two ways for a text to vanish: here with its whole object, on the next line as a component
    // while the object stays.
    engine::Destroy(&Object("Canvas/Panel/Title"));
    engine::Destroy(Object("Canvas/Panel/Play").GetComponent<engine::ui::Text>());
    // Destruction takes effect with the frame. The registrations outlive it until the language
    // changes.
    world.StepFrames(1);
    EXPECT_EQ(Localization::RegisteredCount(), 4u);  // nothing is dropped before a change

    Localization::language(Language::Spanish);

    // Title and Play are gone from the four, which leaves OnlyEnglish and the hidden Label.
    EXPECT_EQ(Localization::RegisteredCount(), 2u);
    EXPECT_EQ(Shown("Canvas/Panel/Hidden/Label"), "Jugar");
    // Still the one call from the first pass: the change must not reach a listener on a destroyed
    // object.
    EXPECT_EQ(titleListens, 1);
    EXPECT_EQ(languageChanges, 1);
}

TEST_F(ScreenLocalization, ScreensLocalizeNewContentThemselves) {
    LoadScreen();
    engine::SceneObject& panel = Object("Canvas/Panel");
    // Created after the panel's pass, so its texts keep their "$" until they are localized
    // separately.
    engine::SceneObject* added = engine::SceneObject::Create("Added", panel.transform());
    auto* rich = added->AddComponent<engine::ui::Text>();
    rich->SetText("$greeting");
    auto* plain = added->AddComponent<engine::ui::Text>();
    // This flag decides that the second text is treated as basic; the first is left as it was
    // created and counts as rich.
    plain->supportRichText = false;
    plain->SetText("$title");

    // Basic texts come before rich ones in a pass.
    const auto elements = Orv::LocalizationTextField::Under(*added);
    ASSERT_EQ(elements.size(), 2u);
    // The rich text was added first, so "$title" in front shows that the order goes by kind and
    // not by when a component was added.
    EXPECT_EQ(elements[0]->GetText(), "$title");

    // Works on the new object alone; the panel's Localization component is not switched off and on
    // for it.
    Orv::SceneLocalization::Localize(*added);
    EXPECT_EQ(rich->text(), "Hello");
    EXPECT_EQ(plain->text(), "beer and apples");

    // Both texts follow the change, so Localize has registered them and not just translated them
    // once.
    Localization::language(Language::Danish);
    EXPECT_EQ(rich->text(), "Hej");
    EXPECT_EQ(plain->text(), "øl og æbler");
}

}  // namespace
}  // namespace localization_ui_test
