// Texts with a fixed token, and texts that hold their own "$token" and switch the language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "localization/ManualLocalization.h"
#include "localization/TextFieldLocalization.h"
#include "tests/localization_ui/LocalizationUIFixture.h"

namespace localization_ui_test {
namespace {

// Field builds an object with a Text and a TextFieldLocalization and hands back the latter;
// ShownBy goes from that component to the Text beside it. A test therefore needs to hold just one
// pointer per field.
class TextFieldLocalizationTest : public LocalizationUIFixture {
protected:
    // The ID and case options are set after AddComponent. That works because the component
    // translates on its first frame and not while it is being added, so no frame may be stepped
    // inside this helper before they are set.
    Orv::TextFieldLocalization* Field(const std::string& id, bool caps, bool capitalize) {
        engine::SceneObject* object = world.CreateObject("Field " + id);
        // A marker that differs from every expected translation, so an untouched text can be told
        // from one that was translated or emptied.
        object->AddComponent<engine::ui::Text>()->SetText("authored");
        auto* field = object->AddComponent<Orv::TextFieldLocalization>();
        field->ID = id;
        field->caps = caps;
        field->capitalizeFirstLetter = capitalize;
        return field;
    }
    static std::string ShownBy(const Orv::TextFieldLocalization& field) {
        return field.GetComponent<engine::ui::Text>()->text();
    }
};

TEST_F(TextFieldLocalizationTest, ShowsItsTokenWithTheCaseOptions) {
    struct Case {
        std::string id;
        bool caps;
        bool capitalize;
        Language language;
        std::string expected;
    };
    // "Greeting" and "GREETING" must find the same entry, so token lookup ignores case. Casing has
    // to handle letters outside ASCII: Ø and Æ change, while ß stays as it is and the letters
    // around it go up. The rows that pair capitalize with an empty result check that no first
    // letter is taken from an empty string.
    const std::vector<Case> cases = {
        {"Greeting", false, false, Language::English, "Hello"},
        {"GREETING", true, false, Language::English, "HELLO"},
        {"title", true, true, Language::Danish, "ØL OG ÆBLER"},  // caps wins
        {"title", false, true, Language::Danish, "Øl og æbler"},
        {"title", true, false, Language::German, "GROßE STRAßE"},
        {"nosuchtoken", false, false, Language::English, ""},  // a missing token shows nothing
        {"nosuchtoken", true, false, Language::English, ""},
        {"nosuchtoken", false, true, Language::English, ""},
        {"englishonly", false, true, Language::Danish, ""},
        {"emptyplaceholder", false, true, Language::English, ""},
    };
    for (const Case& c : cases) {
        // Written straight into the store as its integer value before the field starts, so the
        // field has to pick the row's language up from there on its first frame.
        store[Localization::LANGUAGE_KEY] = static_cast<int>(c.language);
        auto* field = Field(c.id, c.caps, c.capitalize);
        EXPECT_EQ(ShownBy(*field), "authored") << "shown before it starts";
        world.StepFrames(1);
        EXPECT_EQ(ShownBy(*field), c.expected)
            << c.id << " caps " << c.caps << " capitalize " << c.capitalize;
    }
}

TEST_F(TextFieldLocalizationTest, FollowsLanguageChangesUntilItIsDestroyed) {
    auto* field = Field("play", true, false);
    auto* other = Field("greeting", false, false);
    world.StepFrames(1);
    // Counted after the frame in which both fields start, so that the later "handlers - 1"
    // measures the destroyed field alone. A relative count also leaves room for handlers added
    // elsewhere.
    const std::size_t handlers = Localization::onLanguageChanged().Count();

    Localization::language(Language::German);
    // No frame is stepped after the change, so the texts are updated inside the language call
    // itself. The upper case shows that the case options are applied again on each change.
    EXPECT_EQ(ShownBy(*field), "SPIELEN");
    EXPECT_EQ(ShownBy(*other), "Hallo");

    engine::Destroy(field->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(Localization::onLanguageChanged().Count(), handlers - 1);
    // A handler left behind would now run on a destroyed component. The surviving field must still
    // follow the change.
    Localization::language(Language::Spanish);
    EXPECT_EQ(ShownBy(*other), "Hola");
}

// One TextFieldLocalization serves both Text components of its object, whether or not they support
// rich text.
TEST_F(TextFieldLocalizationTest, ShowsOnTheBasicAndTheRichTextOfItsObject) {
    world.LoadLayout("Screen", R"({"objects": [{"name": "Title", "components": [
        {"type": "Text", "fields": {"text": "a", "supportRichText": false}},
        {"type": "Text", "fields": {"text": "b"}},
        {"type": "TextFieldLocalization", "fields": {"ID": "title", "capitalizeFirstLetter": true}}]}]})");
    world.StepFrames(1);
    const auto texts = Object("Title").GetComponents<engine::ui::Text>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text(), "Beer and apples");
    EXPECT_EQ(texts[1]->text(), "Beer and apples");
}

// Manual texts in two scenes; one object starts inactive, one token lacks its "$".
constexpr const char* kManualScene = R"({"objects": [
  {"name": "Greeting", "components": [{"type": "Text", "fields": {"text": "placeholder"}},
      {"type": "ManualLocalization", "fields": {"_textToken": "Greeting", "_languageToChangeTo": "German"}}]},
  {"name": "Later", "active": false, "components": [{"type": "Text", "fields": {"text": "placeholder"}},
      {"type": "ManualLocalization", "fields": {"_textToken": "$play", "_languageToChangeTo": "Danish"}}]}
]})";
// This token is not in the sheet, which exercises the failure path: the bare token when the object
// is enabled, and an error text once the language is switched.
constexpr const char* kOtherScene = R"({"objects": [
  {"name": "Broken", "components": [{"type": "Text", "fields": {"text": "placeholder"}},
      {"type": "ManualLocalization", "fields": {"_textToken": "nosuchtoken"}}]}
]})";

TEST_F(TextFieldLocalizationTest, ManualTextsAreTranslatedWhenEnabled) {
    world.LoadLayout("Manual", kManualScene);
    // Additive keeps the first scene loaded, so both scenes' objects can be found.
    world.LoadLayout("Other", kOtherScene, engine::LoadSceneMode::Additive);

    auto& greeting = *Object("Greeting").GetComponent<Orv::ManualLocalization>();
    // The "$" is put in front when the component is enabled, and the field keeps the completed
    // token. No frame has been stepped, so unlike TextFieldLocalization this component translates
    // during the load.
    EXPECT_EQ(greeting._textToken, "$Greeting");
    EXPECT_EQ(Shown("Greeting"), "Hello");
    EXPECT_EQ(Shown("Broken"), "nosuchtoken");
    EXPECT_EQ(Shown("Later"), "placeholder");  // not woken yet

    Object("Later").SetActive(true);
    // Translated at once on activation and into the current language, giving the English "Play"
    // although the object's own _languageToChangeTo is Danish.
    EXPECT_EQ(Shown("Later"), "Play");
    EXPECT_EQ(languageChanges, 0);  // translating does not change the language
}

TEST_F(TextFieldLocalizationTest, ManualTextsSwitchTheLanguage) {
    world.LoadLayout("Manual", kManualScene);
    world.LoadLayout("Other", kOtherScene, engine::LoadSceneMode::Additive);
    auto& greeting = *Object("Greeting").GetComponent<Orv::ManualLocalization>();

    // Stores this object's own language, German, and shows its token in it, raising one language
    // change.
    greeting.SetLocalisedText();
    EXPECT_EQ(StoredLanguage(), static_cast<int>(Language::German));
    EXPECT_EQ(Shown("Greeting"), "Hallo");
    EXPECT_EQ(languageChanges, 1);

    // Every manual text, in every loaded scene and on inactive objects, takes this one's language.
    greeting._languageToChangeTo = Language::Spanish;
    greeting.SetAllLocalisedTexts();
    EXPECT_EQ(StoredLanguage(), static_cast<int>(Language::Spanish));
    EXPECT_EQ(Shown("Greeting"), "Hola");
    // "Later" has not been active in this test, so it is reached without ever having been enabled.
    EXPECT_EQ(Shown("Later"), "Jugar");
    // The scene gave it Danish; the call overwrites that with the caller's Spanish, so the old
    // choice is lost.
    EXPECT_EQ(Object("Later").GetComponent<Orv::ManualLocalization>()->_languageToChangeTo,
              Language::Spanish);
    // After a switch the missing token gives this fixed text, where enabling alone showed the
    // token itself. The token is kept, now with its "$".
    EXPECT_EQ(Shown("Broken"), "No token error");
    EXPECT_EQ(Object("Broken").GetComponent<Orv::ManualLocalization>()->_textToken, "$nosuchtoken");
}

}  // namespace
}  // namespace localization_ui_test
