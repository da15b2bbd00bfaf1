/*
 * Isolates the core tests from state that outlives a single test. SetUp points the engine at a new
 * temporary folder before clearing the caches, so the next settings load reads the asset written
 * there. While a test runs, log messages pass through the hook into lines, and Count searches that
 * record. TearDown removes the hook first and deletes the folder last. A test that rewrites the
 * asset after the settings are loaded must also reset the loader, because the loaded copy stays in
 * use.
 */
#pragma once
// Each test gets its own resources folder holding a core settings asset it controls, fresh
// caches (settings, service configuration, module registry, frame loop) and a record of the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/ModuleRegistry.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/async/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace Orv::testing {

struct LogLine {
    engine::LogSeverity severity;
    std::string text;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources = std::filesystem::temp_directory_path() /
                    ("velmora-core-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(resources / "Orv");
        engine::Resources::SetRoot(resources);
        WriteSettings("Debug");
        ResetCaches();
        engine::FrameLoop::Reset();
        engine::Application::ResetFacts();
        engine::Log::SetEchoToStderr(false);
        // The hook captures this, so it must be removed before the fixture is destroyed.
        hook = engine::Log::AddHook([this](engine::LogSeverity s, const std::string& t) {
            lines.push_back({s, t});
        });
    }

    void TearDown() override {
        engine::Log::RemoveHook(hook);
        engine::Log::SetEchoToStderr(true);
        engine::FrameLoop::Reset();
        engine::Application::ResetFacts();
        ResetCaches();
        // The root is cleared before the folder is deleted, so it does not go on naming a folder
        // that is gone.
        engine::Resources::SetRoot({});
        std::filesystem::remove_all(resources);
    }

    static void ResetCaches() {
        SettingsLoader<Game::CoreSettings>::Reset();
        ServiceConfiguration::Reset();
        ModuleRegistry::Clear();
    }

    void Put(const std::string& relative, const std::string& text) {
        auto path = resources / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Put returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    void WriteSettings(const std::string& logLevel) {
        // Only apiProduction ends in a slash, and no development host is given for the website or
        // trelis. The service root tests depend on both details.
        Put("Orv/settings.json", R"({
  "productionSettings": {"title": "Kitchen Test", "version": "9.8.7", "slug": "kt", "versionId": 42,
                         "gameId": 7, "authTypes": ["wp", "mturk_token"]},
  "developmentSettings": {"title": "Dev", "versionId": 1},
  "logLevel": ")" + logLevel + R"(",
  "services": {"apiProduction": "https://api.prod.test/", "apiStaging": "https://api.stage.test",
               "apiDevelopment": "http://localhost:5000", "websiteProduction": "https://prod.test",
               "websiteStaging": "https://stage.test", "gameDataProduction": "https://data.prod.test",
               "gameDataStaging": "https://data.stage.test", "gameDataDevelopment": "http://localhost:54036",
               "trelisProduction": "https://research.prod.test", "trelisStaging": "https://research.stage.test"}
})");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Tick(1.0 / 60.0);
    }

    // Matches the exact severity and a case-sensitive part of the text, so a message logged at
    // another severity is not counted.
    int Count(engine::LogSeverity severity, const std::string& part) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.severity == severity && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path resources;
    std::vector<LogLine> lines;
    int hook = 0;
};

}  // namespace Orv::testing
