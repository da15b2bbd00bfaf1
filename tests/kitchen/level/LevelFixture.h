#pragma once
// A fresh world for every test: no scenes, no subscribers, no launch parameters, settings in
// memory, and a record of the log. Helpers build small modules and a level manager over them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PageAddressReader.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2::testing {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        engine::Log::SetEchoToStderr(false);
        hook_ = engine::Log::AddHook([this](engine::LogSeverity s, const std::string& m) {
            (s == engine::LogSeverity::Information ? infos : problems).push_back(m);
        });
    }
    void TearDown() override {
        engine::Log::RemoveHook(hook_);
        engine::Log::SetEchoToStderr(true);
        Reset();
    }

    static void Reset() {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        QEventManager::instance().RemoveAllListeners();
        PageAddressReader::SetConfiguredQuery(std::nullopt);
        engine::Application::ResetFacts();
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
    }

    static void Frames(int n, double step = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Tick(step);
    }

    static Recipe MakeRecipe(int id, IngredientKind a = IngredientKind::Chicken,
                             IngredientKind b = IngredientKind::None,
                             IngredientKind c = IngredientKind::None) {
        Recipe r;
        r.id = id;
        r.object1 = a;
        r.object2 = b;
        r.object3 = c;
        return r;
    }
    static LevelDefinition MakeLevel(std::string name, int recipes, bool locked = false) {
        LevelDefinition level;
        level.name = std::move(name);
        level.locked = locked;
        for (int i = 0; i < recipes; ++i) level.RecipesInLevel.push_back(MakeRecipe(i + 1));
        return level;
    }
    // Module `id` with levels of the given recipe counts; every level but the first starts locked.
    static ModuleDefinition MakeModule(int id, std::vector<int> recipeCounts, bool lockOnCompletion = false) {
        ModuleDefinition m;
        m.id = id;
        m.lockLevelsOnCompletion = lockOnCompletion;
        for (std::size_t i = 0; i < recipeCounts.size(); ++i)
            m.levelsInModule.push_back(
                MakeLevel("L" + std::to_string(id) + "." + std::to_string(i), recipeCounts[i], i > 0));
        return m;
    }
    // Five modules with ids 0..4; module k has k + 1 levels of two recipes.
    static std::vector<ModuleDefinition> FiveModules() {
        std::vector<ModuleDefinition> out;
        for (int id = 0; id < 5; ++id)
            out.push_back(MakeModule(id, std::vector<int>(static_cast<std::size_t>(id) + 1, 2)));
        return out;
    }

    // A level manager over `modules`, launched with `query` (desktop form, e.g. "m=303").
    static LevelManager* MakeLevelManager(std::vector<ModuleDefinition> modules,
                                          std::optional<std::string> query = std::nullopt) {
        PageAddressReader::SetConfiguredQuery(std::move(query));
        LevelManager* manager = nullptr;
        {
            engine::LifecycleBatch batch;  // the modules are in place before it wakes
            manager = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
            manager->allModules = std::move(modules);
        }
        return manager;
    }

    std::vector<std::string> infos;
    std::vector<std::string> problems;

private:
    int hook_ = 0;
};

}  // namespace Game::Scripts::V2::testing
