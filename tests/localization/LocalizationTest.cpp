/*
 * Runs Localization against documents and stored numbers held in two maps of the fixture, and
 * checks what it returns, throws, logs and writes into text elements. SetUp fills the maps,
 * installs hooks that read them and collects log lines. A test then edits a map, and calls Install
 * again when it replaces a document that may already have been read. Writing LANGUAGE_KEY into the
 * store switches later lookups silently, while language(value) also saves, rewrites the registered
 * texts and runs the handlers. Because the hooks, settings and log are shared by the whole
 * process, TearDown has to undo what SetUp did.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreSettings.h"
#include "core/SettingsLoader.h"
#include "engine/platform/Log.h"
#include "localization/Localization.h"

namespace {

using Orv::Localization;
using Language = Localization::Language;

// A text element whose component can be destroyed under the registry.
class FakeText : public Localization::TextField {
public:
    // The identity is chosen by the test, so two separate objects can pose as the same element.
    FakeText(std::uint64_t id, std::string text) : id_(id), text_(std::move(text)) {}
    bool IsValid() const override { return alive; }
    std::uint64_t Identity() const override { return id_; }
    std::string GetText() const override { return text_; }
    // Stores the text even when the element is dead, so a wrong write shows up both as a failed
    // expectation and in the write count.
    void SetText(const std::string& text) override {
        EXPECT_TRUE(alive) << "a destroyed text was written";
        text_ = text;
        ++writes;
    }
    void RaiseListener() override { ++listenerCalls; }

    // Set to false by a test to mimic a destroyed component while the shared pointer still exists.
    bool alive = true;
    int writes = 0;
    int listenerCalls = 0;

private:
    std::uint64_t id_;
    std::string text_;
};

// Cell 0 is the token, and the cell of a language is its number plus one: Spanish is 2, so "Hola"
// is cell 3, and Greek is 9, so "Geia" is cell 10. The rows differ in length on purpose, and "dup"
// appears twice in different case.
constexpr const char* kSheet =
    "Token,Danish,English,Spanish,German,French,Hungarian,Norwegian,Portugese,Romanian,Greek\n"
    "Greeting,Hej,Hello,Hola,Hallo,,,,,,Geia\n"
    "play,Spil,Play,Jugar,\n"
    "keyonly\n"
    "englishonly,,Only English\n"
    "\"quoted, token\",\"a, b\",\"Say \"\"hi\"\"\"\n"
    "dup,Første,First\n"
    "DUP,Anden,Second\n"
    "emptyplaceholder,x,x,x,x\n"
    "\n";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources["Orv/localization.csv"] = kSheet;
        resources["Orv/Localization/settings.json"] = R"({"defaultLanguage": "English"})";
        Install();
        // Missing translations are written at the Debug level of the levelled logging.
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Get().logLevel =
            Orv::Game::CoreSettings::LogLevel::Debug;
        engine::Log::SetEchoToStderr(false);
        // The hook captures the fixture, so it must be removed before the fixture is destroyed.
        hook = engine::Log::AddHook(
            [this](engine::LogSeverity, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::Log::RemoveHook(hook);
        engine::Log::SetEchoToStderr(true);
        // The installed hooks point into this fixture, and handlers added by a test may refer to
        // its local variables, so neither may live on into the next test.
        Localization::Reset();
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
    }
    // The hooks look in the maps at call time, so later edits are visible to any new read.
    // Installing again makes Localization load its documents afresh, which tests that swap a
    // document several times rely on.
    void Install() {
        Orv::LocalizationHooks hooks;
        hooks.readResource = [this](const std::string& path) -> std::optional<std::string> {
            // Counts every request, including those for resources that do not exist.
            ++resourceReads;
            auto it = resources.find(path);
            if (it == resources.end()) return std::nullopt;
            return it->second;
        };
        // An absent key gives nullopt and not 0, because 0 is a real choice: Danish.
        hooks.readStoredInt = [this](const std::string& key) -> std::optional<int> {
            auto it = store.find(key);
            if (it == store.end()) return std::nullopt;
            return it->second;
        };
        hooks.storeIntAndSave = [this](const std::string& key, int value) {
            store[key] = value;
            ++saves;
        };
        Localization::SetHooks(std::move(hooks));
    }
    // Returns the message of the error, or an empty string when the lookup succeeds. An exception
    // of another type passes through and fails the test.
    std::string ErrorOfFirstLookup() {
        try {
            Localization::GetLocalizedText("play", "fallback");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    std::map<std::string, std::string> resources;
    std::map<std::string, int> store;
    int saves = 0;
    int resourceReads = 0;
    int hook = 0;
    std::vector<std::string> lines;
};

TEST_F(LocalizationTest, LooksUpTextsByTokenAndLanguage) {
    struct Case {
        const char* token;
        Language language;
        std::string expected;
    };
    // For "play", Spanish reads cell 3, "Jugar". German reads cell 4, which exists but is empty,
    // and French would need cell 5 of a row that ends at cell 4; both give the default.
    for (const auto& c : std::vector<Case>{
             {"Greeting", Language::English, "Hello"},
             {"GREETING", Language::Danish, "Hej"},
             {"greeting", Language::Greek, "Geia"},
             {"play", Language::Spanish, "Jugar"},
             {"play", Language::German, "default"},      // empty cell
             {"play", Language::French, "default"},      // beyond the row's length
             {"keyonly", Language::English, "default"},  // a row with a key only is no entry
             {"englishonly", Language::Danish, "default"},
             {"englishonly", Language::English, "Only English"},
             {"Quoted, Token", Language::English, "Say \"hi\""},
             {"quoted, token", Language::Danish, "a, b"},
             {"dup", Language::English, "Second"},  // a later row replaces an earlier one
             {"nosuchtoken", Language::English, "default"},
             {"Token", Language::English, "default"},  // the header is not an entry
             {"", Language::English, "default"},
             {"emptyplaceholder", Language::English, ""},  // whatever the table holds
             {"EmptyPlaceHolder", Language::Danish, ""},
         }) {
        // Goes straight to the store, so no change event runs and each case only affects the
        // lookup that follows.
        store[Localization::LANGUAGE_KEY] = static_cast<int>(c.language);
        EXPECT_EQ(Localization::GetLocalizedText(c.token, "default"), c.expected)
            << c.token << " in " << Orv::ToString(c.language);
    }
}

// Nothing is stored, so the default language English applies. The placeholder token must yield a
// present but empty string, unlike an unknown token, although its row holds "x".
TEST_F(LocalizationTest, WithoutADefaultAMissingTextIsNothing) {
    EXPECT_EQ(Localization::GetLocalizedText("play"), std::optional<std::string>("Play"));
    EXPECT_EQ(Localization::GetLocalizedText("nosuchtoken"), std::nullopt);
    EXPECT_EQ(Localization::GetLocalizedText("emptyplaceholder"), std::optional<std::string>(""));
}

TEST_F(LocalizationTest, TheTableIsReadOnce) {
    Localization::GetLocalizedText("play", "");
    // The count is compared with itself later, so the test does not depend on how many documents
    // the first lookup needs.
    const int reads = resourceReads;
    resources["Orv/localization.csv"] = "Token,Danish,English\nplay,x,Changed\n";
    EXPECT_EQ(Localization::GetLocalizedText("play", ""), "Play");
    EXPECT_EQ(resourceReads, reads);
}

TEST_F(LocalizationTest, TheStoredLanguageWinsOverTheDefault) {
    // No new Install is needed here, since the settings have not been read yet.
    resources["Orv/Localization/settings.json"] = R"({"defaultLanguage": "German"})";
    EXPECT_EQ(Localization::defaultLanguage(), Language::German);
    EXPECT_EQ(Localization::language(), Language::German);
    EXPECT_EQ(Localization::GetLocalizedText("greeting", ""), "Hallo");

    Localization::language(Language::Spanish);
    // The key is spelled out instead of using LANGUAGE_KEY, so renaming it fails here; a new name
    // would lose the choices players have already stored.
    EXPECT_EQ(store.at("Orv.Localization.Language"), 2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Localization::language(), Language::Spanish);
    EXPECT_EQ(Localization::GetLocalizedText("greeting", ""), "Hola");
}

// A bad stored number does not fall back to the default language, or the result would be "Hello".
// The value -1 is the tricky one: plus one it would select cell 0 and show the token itself.
TEST_F(LocalizationTest, AStoredNumberOutsideTheLanguagesGivesDefaults) {
    store[Localization::LANGUAGE_KEY] = 42;
    EXPECT_EQ(Localization::GetLocalizedText("greeting", "default"), "default");
    EXPECT_EQ(Localization::LanguageToCode(Localization::language()), "en-US");
    store[Localization::LANGUAGE_KEY] = -1;
    EXPECT_EQ(Localization::GetLocalizedText("greeting", "default"), "default");
}

TEST(LocalizationCodes, EachLanguageHasItsCode) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "da-DA"}, {1, "en-US"}, {2, "es-ES"}, {3, "de-DE"},  {4, "fr-FR"},  {5, "hu-HU"},   {6, "no-NO"},
        {7, "pt-PT"}, {8, "ro-RO"}, {9, "gr-GR"}, {10, "en-US"}, {-1, "en-US"}, {1000, "en-US"}};
    for (const auto& [value, code] : cases)
        EXPECT_EQ(Localization::LanguageToCode(static_cast<Language>(value)), code) << value;
}

// The three spellings of the unknown token share one line, and neither "play" in English nor the
// placeholder counts as missing. In German the cell of "play" is empty, so its two lookups add the
// second line. Comparing the whole list also proves that nothing else was logged.
TEST_F(LocalizationTest, AMissingTranslationIsLoggedOncePerTokenAndLanguage) {
    for (const char* token : {"nosuchtoken", "NoSuchToken", "nosuchtoken", "play", "emptyplaceholder"})
        Localization::GetLocalizedText(token, "");
    store[Localization::LANGUAGE_KEY] = static_cast<int>(Language::German);
    Localization::GetLocalizedText("play", "");
    Localization::GetLocalizedText("PLAY", "");
    EXPECT_EQ(lines, (std::vector<std::string>{"Localization: token \"nosuchtoken\" is not in the table",
                                               "Localization: no German text for token \"play\""}));
}

TEST_F(LocalizationTest, ABadDocumentIsAClearErrorAtTheFirstLookup) {
    struct Case {
        std::optional<std::string> sheet;
        std::string messageStart;
    };
    // Rows are counted from 1 with the header included, so the unclosed quote after "play" is in
    // row 2. In the "\r\n" case the last header cell is "English\r", yet the error must name the
    // line endings and not the header.
    for (const auto& c : std::vector<Case>{
             {std::nullopt,
              "Failed to load localization asset file. You need to download the localization sheets before "
              "running the game."},
             {"", "Orv/localization: the first row must be the header row"},
             {"play,Spil,Play\n", "Orv/localization: the first row must be the header row"},
             {"Token,English,Danish\nplay,Play,Spil\n",
              "Orv/localization: the first row must be the header row"},
             {"Token,Danish,English\r\nplay,Spil,Play\r\n",
              "Orv/localization: the sheet has Windows line endings"},
             {"Token,Danish,English\nplay,\"Spil,Play\nok,a,b\n",
              "Orv/localization: a quote opened in row 2 (token \"play\") is never closed"},
         }) {
        if (c.sheet)
            resources["Orv/localization.csv"] = *c.sheet;
        else
            resources.erase("Orv/localization.csv");
        Install();
        // rfind with position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(ErrorOfFirstLookup().rfind(c.messageStart, 0), 0u) << ErrorOfFirstLookup();
    }
    // A shorter header that names the first languages in order is fine.
    resources["Orv/localization.csv"] = "Key,danish,ENGLISH\nplay,Spil,Play\n";
    // The first header cell may hold another word than "Token", and language names match in any
    // case.
    Install();
    EXPECT_EQ(Localization::GetLocalizedText("play", ""), "Play");
}

// With Danish stored, the lookup never needs the settings. Once the store is empty the default
// language is required, and only then does the absent document raise an error.
TEST_F(LocalizationTest, MissingSettingsFailOnlyWhenNoLanguageIsStored) {
    resources.erase("Orv/Localization/settings.json");
    Install();
    store[Localization::LANGUAGE_KEY] = static_cast<int>(Language::Danish);
    EXPECT_EQ(Localization::GetLocalizedText("play", ""), "Spil");
    store.clear();
    try {
        Localization::language();
        FAIL() << "missing settings must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to load localization settings asset file.", 0), 0u);
    }
}

TEST_F(LocalizationTest, BadSettingsNameTheResource) {
    // Covers broken JSON, a wrong top-level type, an absent field, an unknown name, 10 as the
    // first number past Greek (9), and a wrong type in a nested field beside a valid language.
    for (const char* json :
         {"{", "[]", "{}", R"({"defaultLanguage": "Klingon"})", R"({"defaultLanguage": 10})",
          R"({"defaultLanguage": 1, "documentCollectionInfos": {"outputType": "x"}})"}) {
        resources["Orv/Localization/settings.json"] = json;
        Install();
        try {
            Localization::defaultLanguage();
            // Unlike FAIL, this does not leave the function, so the remaining documents are still
            // tried.
            ADD_FAILURE() << json;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Orv/Localization/settings: ", 0), 0u) << e.what();
        }
    }
    // A number is accepted as well as a name, and 0 must count as Danish, not as an absent value.
    resources["Orv/Localization/settings.json"] = R"({"defaultLanguage": 0})";
    Install();
    EXPECT_EQ(Localization::defaultLanguage(), Language::Danish);
}

TEST_F(LocalizationTest, TheTranslationPassTranslatesDollarTextsAndRegistersThem) {
    auto known = std::make_shared<FakeText>(1, "$GREETING");
    auto unknown = std::make_shared<FakeText>(2, "$NoSuchToken");
    auto plain = std::make_shared<FakeText>(3, "Greeting");
    auto empty = std::make_shared<FakeText>(4, "");
    auto blank = std::make_shared<FakeText>(5, "$emptyplaceholder");
    Localization::Localize({known, unknown, plain, empty, blank});

    EXPECT_EQ(known->GetText(), "Hello");
    EXPECT_EQ(unknown->GetText(), "NoSuchToken");
    EXPECT_EQ(plain->GetText(), "Greeting");
    EXPECT_EQ(empty->GetText(), "");
    EXPECT_EQ(blank->GetText(), "");
    for (const auto& text : {known, unknown, plain, empty, blank}) EXPECT_EQ(text->listenerCalls, 1);

    // The two are known and blank. The unknown token only loses its dollar sign and gets no entry,
    // and the other two texts never had one.
    EXPECT_EQ(Localization::RegisteredCount(), 2u);
    EXPECT_EQ(Localization::RegisteredToken(*known), std::optional<std::string>("greeting"));
    EXPECT_EQ(Localization::RegisteredToken(*unknown), std::nullopt);

    // Translated once: a second pass leaves the translated text alone.
    Localization::Localize({known});
    // "Hello" no longer starts with a dollar sign, so the second pass has nothing to translate.
    EXPECT_EQ(known->GetText(), "Hello");
    EXPECT_EQ(Localization::RegisteredCount(), 2u);
}

TEST_F(LocalizationTest, ALanguageChangeUpdatesLiveTextsAndDropsDestroyedOnes) {
    auto greeting = std::make_shared<FakeText>(1, "$Greeting");
    auto english = std::make_shared<FakeText>(2, "$englishonly");
    auto gone = std::make_shared<FakeText>(3, "$play");
    Localization::Localize({greeting, english, gone});
    ASSERT_EQ(Localization::RegisteredCount(), 3u);
    // The element dies after registration, so the registry learns of it only through IsValid
    // during the next language change.
    gone->alive = false;
    const int goneWrites = gone->writes;

    std::vector<std::string> seenByHandler;
    Localization::onLanguageChanged().Add([&] { seenByHandler.push_back(greeting->GetText()); });
    Localization::language(Language::Danish);

    EXPECT_EQ(greeting->GetText(), "Hej");
    EXPECT_EQ(english->GetText(), "Only English");  // no Danish text: the current text stays
    // One call comes from the translation pass and one from the language change.
    EXPECT_EQ(greeting->listenerCalls, 2);
    EXPECT_EQ(gone->writes, goneWrites);
    EXPECT_EQ(Localization::RegisteredCount(), 2u);
    EXPECT_EQ(seenByHandler, (std::vector<std::string>{"Hej"}));  // raised after the texts changed

    Localization::language(Language::Spanish);
    EXPECT_EQ(greeting->GetText(), "Hola");
    EXPECT_EQ(seenByHandler.size(), 2u);
}

// Entries are matched by Identity, not by pointer: both objects report 7, so the second call
// replaces the token, and asking with the first object finds the new one.
TEST_F(LocalizationTest, RegisteringTheSameElementAgainKeepsOneEntry) {
    auto text = std::make_shared<FakeText>(7, "x");
    Localization::Register(text, "Greeting");
    Localization::Register(std::make_shared<FakeText>(7, "x"), "PLAY");
    EXPECT_EQ(Localization::RegisteredCount(), 1u);
    EXPECT_EQ(Localization::RegisteredToken(*text), std::optional<std::string>("play"));
}

TEST_F(LocalizationTest, HandlersMayChangeTheRegistryAndEventWhileALanguageChangeRuns) {
    // A listener that registers more texts, and a handler that removes another one, run safely.
    class Spawning : public FakeText {
    public:
        using FakeText::FakeText;
        void RaiseListener() override {
            FakeText::RaiseListener();
            // The base call has already raised the counter, so the new identities are 101 in the
            // translation pass and 102 in the language change. The second registration therefore
            // happens while the registry is being worked through.
            Localization::Register(std::make_shared<FakeText>(100 + listenerCalls, "x"), "play");
        }
    };
    auto spawning = std::make_shared<Spawning>(1, "$Greeting");
    Localization::Localize({spawning});
    int secondCalls = 0;
    int second = 0;
    // Captures second by reference because its number is known only after the next Add. This
    // handler runs first and removes the other one before its turn, so secondCalls stays 0.
    Localization::onLanguageChanged().Add([&] { Localization::onLanguageChanged().Remove(second); });
    second = Localization::onLanguageChanged().Add([&] { ++secondCalls; });

    Localization::language(Language::German);
    EXPECT_EQ(spawning->GetText(), "Hallo");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(Localization::onLanguageChanged().Count(), 1u);
    EXPECT_EQ(Localization::RegisteredCount(), 3u);  // itself and one per listener call
}

}  // namespace
