#pragma once
// The kitchen as the game opens it: the start-up of the app (components, the persistent
// singletons, the packaged study content), the first level of the first module chosen, and the
// layout "MainScene 1" loaded with its recipe. Headless, at a screen size the test picks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PageAddressReader.h"
#include "localization/Localization.h"
#include "tests/support/KitchenDriver.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace kitchen_scene_test {

class KitchenScene : public ::testing::Test {
protected:
    KitchenScene() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Orv::Localization::Reset();
    }
    ~KitchenScene() override {
        engine::SceneManager::Reset();
        Orv::Localization::Reset();
        Game::Scripts::V2::PageAddressReader::SetConfiguredQuery(std::nullopt);
        engine::Device::ResetFacts();
    }

    // Starts the game and opens the kitchen on recipe `recipe` of the first level of module `m`
    // ("" for the first module), at a screen of width x height.
    void OpenKitchen(int width = 1280, int height = 720, const char* query = "m=", int recipe = 0) {
        engine::Device::SetScreen(width, height, 96.0f);
        std::vector<const char*> args{"velmora", "--query", query};
        auto options = velmora::LaunchOptions::Parse(static_cast<int>(args.size()), args.data());
        velmora::GameStartup::Configure(options.startup);
        velmora::GameStartup::RegisterComponents();
        velmora::GameStartup::CreatePersistentSingletons(std::nullopt);
        levels = Game::Scripts::V2::LevelManager::Instance();
        levels->SetCurrentLevel(levels->AllLevels.at(0));
        levels->currentlySelectedRecipe = recipe;
        engine::SceneManager::LoadScene(velmora::GameStartup::kKitchenScene);
        world.StepFrames(2);
    }

    static std::vector<std::string> Errors(const test_support::LogRecorder& log) {
        return log.Lines(engine::LogSeverity::Error);
    }

    test_support::LogRecorder log;
    test_support::TestWorld world;
    test_support::KitchenDriver kitchen{world};
    Game::Scripts::V2::LevelManager* levels = nullptr;
};

}  // namespace kitchen_scene_test
