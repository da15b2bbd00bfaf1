// Every localized text box of the layout documents holds its text whole in each language the
// game ships: the layouts are loaded as the game loads them, and each box's text is laid out in
// Danish, English, Spanish and German by the Text component itself, measured with the font the
// desktop draws with (SDL_ttf and the packaged DejaVu faces).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/AccountsComponents.h"
#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "engine/backends/sdl/SdlText.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/render/Picture.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "telemetry/QEventManager.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Orv::Localization;
using Language = Localization::Language;

// Both the code that is searched for keys and the layout documents are read from the source tree.
const fs::path kSource = VELMORA_SOURCE_DIR;
// A button's label keeps this much of the button clear on the left and the right (canvas units).
constexpr float kButtonMargin = 8.0f;

// A file that cannot be opened gives an empty string: a search for keys then finds nothing, while
// a throwing JSON parse fails.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A text box and the localization keys it shows.
struct Box {
    std::string layout;  // resource path of the document, without ".json"
    std::string object;  // object path in it
    // One key for a box that names its own, but many for a box the code fills, since any of those
    // texts may appear in it.
    std::vector<std::string> keys;
};

// Keys the game's code passes to `call` as its first argument ("MakeReminder(\"id_X\", ...").
std::vector<std::string> KeysPassedTo(const std::string& call) {
    // A set drops keys that are passed in several places and gives the result a stable order.
    std::set<std::string> keys;
    // Only a string literal directly after the parenthesis is found, so a key passed in a variable
    // is missed. The closing quote is written with a backslash because a bare one after the
    // parenthesis would end the raw string early.
    const std::regex pattern(call + R"(\(\s*"([A-Za-z_][A-Za-z0-9_.\-]*)\")");
    for (const char* folder : {"kitchen", "menus"})
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            // The match iterators point into this string, so it must be a named variable that
            // outlives the loop.
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
                keys.insert((*it)[1]);
        }
    return {keys.begin(), keys.end()};
}

// The Text objects of a document that show a key: a "$key" text, or the key of a
// TextFieldLocalization on the same object.
void CollectBoxes(const nlohmann::json& object, const std::string& parent, const std::string& layout,
                  std::vector<Box>& out) {
    // Joins names from the root down with slashes, the form in which the test later looks up the
    // loaded object.
    const std::string path =
        parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
    bool hasText = false;
    std::string key;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        const auto fields = component.value("fields", nlohmann::json::object());
        if (type == "Text") {
            hasText = true;
            const std::string text = fields.value("text", "");
            // A lone "$" names no key and is treated as ordinary text.
            if (text.size() > 1 && text.front() == '$') key = text.substr(1);
        } else if (type == "TextFieldLocalization" && fields.contains("ID")) {
            // Components are read in document order, so when an object has both sources, the later
            // one decides the key.
            key = fields.value("ID", "");
        }
    }
    // Both conditions are needed: without a Text component there is nothing to measure, and a Text
    // without a key shows no localized text.
    if (hasText && !key.empty()) out.push_back({layout, path, {key}});
    for (const auto& child : object.value("children", nlohmann::json::array()))
        CollectBoxes(child, path, layout, out);
}

// Every layout document under resources/ (a document has "objects").
std::vector<std::string> LayoutDocuments() {
    std::vector<std::string> layouts;
    const fs::path root = kSource / "resources";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // With exceptions off, a malformed file gives a discarded value, which is not an object
        // and is therefore skipped.
        const auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        if (json.is_object() && json.contains("objects") && json["objects"].is_array()) {
            // For example, resources/scenes/X.json becomes "scenes/X". The generic form keeps
            // forward slashes on every platform, which the comparisons with "scenes/" need.
            std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
            layouts.push_back(name);
        }
    }
    // Directory iteration has no fixed order; sorting makes runs open the layouts in the same
    // sequence.
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

std::vector<Box> LocalizedBoxes(const std::string& layout) {
    std::vector<Box> boxes;
    const auto json = nlohmann::json::parse(ReadFile(kSource / "resources" / (layout + ".json")));
    for (const auto& object : json["objects"]) CollectBoxes(object, "", layout, boxes);
    // Boxes the game's code fills with a localized text.
    if (layout == "scenes/MainScene 1") {
        const auto reminders = KeysPassedTo("MakeReminder");
        // Each of the three reminder boxes is tried with every reminder key, since the document
        // itself does not say which text it will show.
        for (int n = 1; n <= 3; ++n)
            boxes.push_back(
                {layout,
                 "Kitchen Canvas/In-game GUI/ReminderManager/ReminderBox " + std::to_string(n) + "/Text",
                 reminders});
    }
    return boxes;
}

// The headless backend, measuring text with the desktop's real fonts.
class FontMeasuringBackend : public engine::RecordingRenderBackend {
public:
    const engine::TextMeasurer& Text() const override { return text_; }

private:
    engine::SdlText text_;
};

class LayoutTextFit : public ::testing::Test {
protected:
    LayoutTextFit() {
        // A constructor cannot use the ASSERT macros, so the result is kept and the test checks it
        // before anything is measured.
        ttf_ = TTF_Init() == 0;
        engine::RenderPipeline::Reset();
        engine::RenderPipeline::Install();
        engine::SortingLayers::Reset();
        engine::Picture::ResetForTests();
        engine::Input::Reset();
        // The test switches language many times, and each switch is stored; an in-memory backend
        // keeps that out of the real settings.
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Localization::Reset();
        QEventManager::instance().RemoveAllListeners();
    }
    ~LayoutTextFit() override {
        engine::SceneManager::Reset();
        engine::Tweens::KillAll();
        Localization::Reset();
        QEventManager::instance().RemoveAllListeners();
        engine::Input::Reset();
        engine::Device::ResetFacts();
        engine::RenderPipeline::Reset();
        // SDL_ttf requires fonts to be closed before it shuts down, so the pipeline that received
        // the measuring backend is reset first. Quitting only after a successful start keeps the
        // two calls balanced.
        if (ttf_) TTF_Quit();
    }

    // Called from the test and not the constructor, so that a failed font start stops the test
    // before the game is set up.
    void StartGame() {
        engine::Device::SetScreen(1280, 720, 96.0f);
        engine::RenderPipeline::SetBackend(std::make_unique<FontMeasuringBackend>());
        std::vector<const char*> args{"velmora", "--query", "m="};
        velmora::GameStartup::Configure(
            velmora::LaunchOptions::Parse(static_cast<int>(args.size()), args.data()).startup);
        velmora::GameStartup::RegisterComponents();
        // The sign-in panel's components (registering twice is harmless).
        Orv::Authentication::AccountsComponents::Register();
        velmora::GameStartup::CreatePersistentSingletons(std::nullopt);
    }

    // Loads a layout as the game does: a scene by its name, any other document as a prefab.
    void Open(const std::string& layout) {
        if (layout.rfind("scenes/", 0) == 0) {
            // The prefix "scenes/" is 7 characters long, so "scenes/MainScene 1" loads "MainScene
            // 1".
            engine::SceneManager::LoadScene(layout.substr(7));
        } else {
            engine::Scene& scene = engine::SceneManager::CreateScene(layout);
            // The fresh scene is made active before the prefab is instantiated, so the objects
            // belong to it and go away when Close unloads it.
            engine::SceneManager::SetActiveScene(scene);
            engine::Instantiate(engine::Prefab::Load(layout));
            prefabScene_ = &scene;
        }
        world.StepFrames(2);
    }
    // Unloads only the scene made for a prefab; after a scene loaded by name the pointer is null
    // and just the frame runs. Clearing the pointer prevents a second unload on the next call.
    void Close() {
        if (prefabScene_) engine::SceneManager::UnloadScene(*prefabScene_);
        prefabScene_ = nullptr;
        world.StepFrames(1);
    }

    bool ttf_ = false;
    engine::Scene* prefabScene_ = nullptr;
    // Members are built before the constructor body and destroyed after the destructor body, so
    // the world exists during all the resets in both.
    test_support::TestWorld world;
};

TEST_F(LayoutTextFit, EveryLocalizedTextFitsItsBoxInEveryLanguage) {
    ASSERT_TRUE(ttf_) << TTF_GetError();
    StartGame();
    const std::vector<std::pair<Language, const char*>> languages{{Language::English, "en"},
                                                                  {Language::Danish, "da"},
                                                                  {Language::Spanish, "es"},
                                                                  {Language::German, "de"}};
    int checked = 0;
    for (const std::string& layout : LayoutDocuments()) {
        const std::vector<Box> boxes = LocalizedBoxes(layout);
        if (boxes.empty()) continue;
        Open(layout);
        // Checked after each layout is opened, because another backend in place by then would
        // measure with other widths and make the results meaningless.
        ASSERT_NE(dynamic_cast<FontMeasuringBackend*>(&engine::RenderPipeline::Backend()), nullptr)
            << "the text is measured with the real fonts";
        for (const Box& box : boxes) {
            engine::SceneObject* object = engine::ObjectPath::FindLoaded(box.object);
            auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
            if (!text) {
                ADD_FAILURE() << layout << ": no Text at \"" << box.object << "\"";
                // A box that cannot be found is reported, and the others are still measured.
                continue;
            }
            const auto* rect = text->rectTransform();
            // The button the text labels, if it is one's label.
            const engine::ui::RectTransform* button = nullptr;
            // Looks at the object itself and then its parent, so a label placed directly under its
            // button counts too. If both have a Button, the parent's is used.
            for (engine::SceneObject* o :
                 {object,
                  object->transform()->parent() ? object->transform()->parent()->gameObject() : nullptr})
                if (o && o->GetComponent<engine::ui::Button>())
                    button = dynamic_cast<const engine::ui::RectTransform*>(o->transform());
            for (const auto& [language, code] : languages)
                for (const std::string& key : box.keys) {
                    // The switch must come before SetText: it rewrites registered texts, which
                    // could otherwise replace the text about to be measured.
                    Localization::language(language);
                    const std::string shown = Localization::GetLocalizedText(key, "");
                    EXPECT_FALSE(shown.empty())
                        << layout << ": \"" << box.object << "\": no " << code << " text for " << key;
                    text->SetText(shown);
                    ++checked;
                    EXPECT_FALSE(text->overflows())
                        << layout << ": \"" << box.object << "\" (" << code << ", " << key << "): \"" << shown
                        << "\" does not fit its " << rect->rect().width << " x " << rect->rect().height
                        << " box at size " << text->shownFontSize() << " ("
                        << (text->resizeTextForBestFit
                                ? "best fit down to " + std::to_string(text->resizeTextMinSize)
                                : std::string("no best fit"))
                        << ")";
                    if (button) {
                        // A label can fit its own box and still crowd the button, so this is a
                        // separate check. A button 200 units wide allows a text of at most 200 - 2
                        // * 8 = 184.
                        EXPECT_LE(text->layout().width, button->rect().width - 2 * kButtonMargin)
                            << layout << ": \"" << box.object << "\" (" << code << ", " << key << "): \""
                            << shown << "\" leaves less than " << kButtonMargin << " of its "
                            << button->rect().width << " wide button clear on each side";
                    }
                }
        }
        Close();
    }
    // Guards against passing because nothing was found. Each pair of box and key counts once per
    // language, four in all, so at least 63 pairs are needed (63 * 4 = 252).
    EXPECT_GT(checked, 250) << "the layouts' localized boxes were not found";
}

}  // namespace
