/*
 * Tests derived from this fixture build scenes in its world and read back what the texts show and
 * what the service stored. The constructor registers component names, then routes the service's
 * reads and writes through hooks into plain members, where a test can inspect them. Lookups by
 * scene path throw with the path in the message, so a wrong path fails the test by name instead of
 * dereferencing null.
 */
#pragma once
// A UI world (headless input and rendering, a 1000 x 500 screen) with the UI and localization
// component names registered, and the localization service reading a small sheet and an
// in-memory settings store.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/Device.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "localization/Localization.h"
#include "localization/LocalizationComponents.h"
#include "tests/support/TestWorld.h"

namespace localization_ui_test {

using Orv::Localization;
using Language = Localization::Language;

// Rows may be shorter than the header's ten languages: Greeting fills four, leaving French onwards
// without a cell. The englishonly row has an empty Danish cell and ends after English, which gives
// tests both kinds of gap.
inline constexpr const char* kSheet =
    "Token,Danish,English,Spanish,German,French,Hungarian,Norwegian,Portugese,Romanian,Greek\n"
    "Greeting,Hej,Hello,Hola,Hallo\n"
    "play,Spil,Play,Jugar,Spielen\n"
    "title,øl og æbler,beer and apples,cerveza,große Straße\n"
    "englishonly,,Only English\n";

class LocalizationUIFixture : public ::testing::Test {
protected:
    LocalizationUIFixture() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::Physics2DComponents::Register();
        engine::ui::UIComponents::Register();
        Orv::LocalizationComponents::Register();
        engine::Input::Install();
        engine::Device::SetScreen(1000, 500, 96.0f);

        Orv::LocalizationHooks hooks;
        // Only these two paths have content; for others the empty optional stands for a resource
        // that is not there.
        hooks.readResource = [](const std::string& path) -> std::optional<std::string> {
            if (path == Localization::DOCUMENT_FILE) return std::string(kSheet);
            if (path == Localization::SETTINGS_FILE) return std::string(R"({"defaultLanguage": "English"})");
            return std::nullopt;
        };
        // A missing key gives an empty optional, which keeps "nothing stored" distinct from a
        // stored 0.
        hooks.readStoredInt = [this](const std::string& key) -> std::optional<int> {
            auto it = store.find(key);
            if (it == store.end()) return std::nullopt;
            return it->second;
        };
        // Counts calls, not changes: storing the same value twice raises saves by two.
        hooks.storeIntAndSave = [this](const std::string& key, int value) {
            store[key] = value;
            ++saves;
        };
        Localization::SetHooks(std::move(hooks));
        Localization::onLanguageChanged().Add([this] { ++languageChanges; });
    }
    ~LocalizationUIFixture() override {
        // The scenes go first: their components still unsubscribe from the service.
        engine::SceneManager::Reset();
        Localization::Reset();
        engine::Device::ResetFacts();
    }

    static engine::SceneObject& Object(std::string_view path) {
        engine::SceneObject* object = engine::ObjectPath::FindLoaded(path);
        if (!object) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
    static engine::ui::Text& TextOf(std::string_view path) {
        auto* text = Object(path).GetComponent<engine::ui::Text>();
        if (!text) throw std::runtime_error("no text on " + std::string(path));
        return *text;
    }
    static std::string Shown(std::string_view path) { return TextOf(path).text(); }
    // Reads the map directly rather than asking the service, so it shows what was really written.
    std::optional<int> StoredLanguage() const {
        auto it = store.find(Localization::LANGUAGE_KEY);
        if (it == store.end()) return std::nullopt;
        return it->second;
    }

    // Declared first, so it exists before the constructor body runs and is destroyed after the
    // destructor body and the other members.
    test_support::TestWorld world;
    std::map<std::string, int> store;
    int saves = 0;
    int languageChanges = 0;
};

}  // namespace localization_ui_test
