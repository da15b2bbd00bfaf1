/*
 * Provides the base class for the platform tests, together with small helpers for files and log
 * lines. Much of the state it prepares belongs to the whole process, so SetUp resets it before
 * each test and TearDown takes back the log hook and the folder. A derived fixture that overrides
 * either has to call the base version.
 */
#pragma once
// Every test runs against a fresh temporary data folder (never the real home) and records the
// log lines it causes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"

namespace engine::testing {

struct LogLine {
    LogSeverity severity;
    std::string text;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time in separate folders.
        root = std::filesystem::temp_directory_path() /
               ("velmora-platform-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root);
        // Only named here, not created; a test that needs it on disk has to write something first.
        data = root / "data";
        PersistentData::SetDataPath(data);
        KeyValueStore::SetDefaultBackend(nullptr);
        Device::ResetFacts();
        Application::ResetFacts();
        Log::SetEchoToStderr(false);
        // The hook captures this, so it must be removed before the fixture is destroyed.
        hook = Log::AddHook([this](LogSeverity severity, const std::string& text) {
            lines.push_back({severity, text});
        });
    }

    void TearDown() override {
        Log::RemoveHook(hook);
        Log::SetEchoToStderr(true);
        std::filesystem::remove_all(root);
    }

    int Count(LogSeverity severity, const std::string& part) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.severity == severity && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // A missing file also gives an empty string, so test for existence where the difference
    // matters.
    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void Put(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is complete before
        // the next line reads it.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Files in a folder whose names start with `prefix`.
    static std::vector<std::string> Named(const std::filesystem::path& folder, const std::string& prefix) {
        std::vector<std::string> names;
        // Throws if the folder does not exist, and gives the names in no fixed order.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            auto name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::filesystem::path root;
    std::filesystem::path data;
    std::vector<LogLine> lines;
    // The number AddHook returned, kept for RemoveHook.
    int hook = 0;
};

}  // namespace engine::testing
