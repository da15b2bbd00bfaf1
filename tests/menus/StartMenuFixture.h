#pragma once
// The packaged start menu ("StartMenuScene") in a headless world: a 1280 x 720 screen (so canvas
// units are screen pixels), the real translation sheet and study content, settings in memory, a
// stand-in kitchen scene, and a count of the StartGameEvents raised.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PageAddressReader.h"
#include "localization/Localization.h"
#include "localization/LocalizationComponents.h"
#include "menus/MenuComponents.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace menus_test {

// Counts StartGameEvents; lives in the persistent scene so that it sees the kitchen load too.
class StartGameCounter : public engine::Component {
public:
    int count = 0;
    void OnStartGame(const StartGameEvent&) { ++count; }

protected:
    void Awake() override {
        QEventManager::instance().AddListener<StartGameEvent>(this, &StartGameCounter::OnStartGame);
    }
};

class StartMenuTest : public ::testing::Test {
protected:
    // The paths nest: the grid lies under the level selection and that under the main menu, so
    // hiding an outer object makes Shown false for those inside it.
    static constexpr const char* kMenu = "Start Menu/Main Menu";
    static constexpr const char* kLevels = "Start Menu/Main Menu/Level Selection";
    static constexpr const char* kGrid = "Start Menu/Main Menu/Level Selection/Level Grid";
    static constexpr const char* kOptions = "Start Menu/Options";

    StartMenuTest() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::Physics2DComponents::Register();
        engine::ui::UIComponents::Register();
        Orv::LocalizationComponents::Register();
        MenuComponents::Register();
        engine::Input::Install();
        engine::Device::SetScreen(1280, 720, 96.0f);
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Orv::Localization::Reset();
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
        engine::SceneManager::RegisterScene("MainScene 1",
                                            [](engine::Scene&) { engine::SceneObject::Create("Kitchen"); });
    }
    ~StartMenuTest() override {
        engine::SceneManager::Reset();
        Orv::Localization::Reset();
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
        engine::Device::ResetFacts();
    }

    // Starts the game as the app does (launch parameters, then the level manager) and opens the
    // start menu. `contentPath`: another resource path for the study content.
    void Open(std::optional<std::string> query = std::nullopt,
              std::optional<std::string> contentPath = std::nullopt) {
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::move(query));
        engine::KeyValueStore::Default().SetInt("OnboardingPlayed", onboardingSeen ? 1 : 0);
        auto* counterObject = engine::SceneObject::Create("Counter");
        counter = counterObject->AddComponent<StartGameCounter>();
        engine::DontDestroyOnLoad(counterObject);
        {
            engine::LifecycleBatch batch;
            manager =
                engine::SceneObject::Create("LevelManager")->AddComponent<Game::Scripts::V2::LevelManager>();
            if (contentPath) manager->contentPath = *contentPath;
        }
        if (prepare) prepare(*manager);
        engine::SceneManager::LoadScene("StartMenuScene");
        world.StepFrames(1);
    }

    static engine::SceneObject& Object(std::string_view path) {
        engine::SceneObject* o = engine::ObjectPath::FindLoaded(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T>
    static T& Get(std::string_view path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    static bool Shown(std::string_view path) {
        engine::SceneObject* o = engine::ObjectPath::FindLoaded(path);
        return o && o->activeInHierarchy();
    }
    static std::string TextOf(std::string_view path) { return Get<engine::ui::Text>(path).text(); }
    static std::string Path(std::string_view a, std::string_view b) {
        return std::string(a) + "/" + std::string(b);
    }

    // A click at the centre of the object's rectangle, routed in the next frame.
    void Click(std::string_view path) {
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(Object(path).transform());
        if (!rect) throw std::runtime_error(std::string(path) + " has no rectangle");
        auto c = rect->GetWorldCorners();
        // The midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230). It is
        // taken at the time of the call, so a moving object must have come to rest where it can be
        // clicked.
        engine::Input::SimulateClick({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
        // The click is handled in this frame, so its direct effects can be checked as soon as
        // Click returns.
        world.StepFrames(1);
    }

    // A returning player by default: the packaged module plays the onboarding film before a first
    // game, over the level page.
    bool onboardingSeen = true;
    // Runs once the level manager has its module, before the menu opens (module flags, levels).
    std::function<void(Game::Scripts::V2::LevelManager&)> prepare;
    test_support::TestWorld world;
    test_support::LogRecorder log;
    StartGameCounter* counter = nullptr;
    Game::Scripts::V2::LevelManager* manager = nullptr;
};

}  // namespace menus_test
