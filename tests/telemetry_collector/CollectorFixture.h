#pragma once
// The test kitchen of the tracker tests, with the telemetry collector and the research client
// sending to a real velmora-platform on loopback. Every request is recorded, so a test reads the
// rows the collector saved in the order they were saved (each row once, by its idempotency key),
// and the database the server stored them in.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CoreSettings.h"
#include "core/ModuleRegistry.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/net/Http.h"
#include "engine/platform/PersistentData.h"
#include "research_client/TrelisOutboxSender.h"
#include "research_client/TrelisSettings.h"
#include "telemetry_collector/TrelisCollector.h"
#include "tests/kitchen/tracker/KitchenFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/PlatformServerFixture.h"
#include "tests/support/RecordingTransport.h"

namespace Game::Scripts::V2::testing {

using test_support::RecordingTransport;

// One saved row: its table (the class name it travels under), its columns and its key.
struct SavedRow {
    std::string table;
    nlohmann::json data;
    std::string key;
};

// The rows of one table, in order.
inline std::vector<SavedRow> Of(const std::vector<SavedRow>& rows, const std::string& table) {
    std::vector<SavedRow> out;
    for (const auto& row : rows)
        if (row.table == table) out.push_back(row);
    return out;
}
// The index of the first UserAction row with this event at or after `from`.
inline std::size_t IndexOfEvent(const std::vector<SavedRow>& rows, const std::string& event,
                                std::size_t from = 0) {
    for (std::size_t i = from; i < rows.size(); ++i)
        if (rows[i].table == "UserAction" && rows[i].data.at("event_id") == event) return i;
    ADD_FAILURE() << "no " << event << " row";
    return rows.size();
}

class CollectorTest : public KitchenTest {
protected:
    CollectorTest() {
        dataRoot_ = std::filesystem::temp_directory_path() /
                    ("velmora-collector-" + std::to_string(std::random_device{}()));
        engine::PersistentData::SetDataPath(dataRoot_ / "data");
        Orv::ModuleRegistry::Clear();
        ResetCaches();
        auto& options = Orv::DataCollection::TrelisOutboxSender::options();
        options = {};
        options.backoff = {0.05, 1.0};
        options.requestTimeoutSeconds = 5.0;
        server.Start();
        const std::string url = server.BaseUrl();
        const std::string key = server.ApiKey();
        Orv::ServiceConfiguration::Configure(
            {}, [url, key](const std::string& name) -> std::optional<std::string> {
                if (name == "VELMORA_PLATFORM_URL") return url;
                if (name == "VELMORA_API_KEY") return key;
                return std::nullopt;
            });
        engine::Http::SetTransport(transport);
    }
    ~CollectorTest() override {
        engine::Http::SetTransport(nullptr);
        ResetCaches();
        engine::PersistentData::SetDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(dataRoot_, ignored);
    }

    static void ResetCaches() {
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
        Orv::SettingsLoader<Orv::Trelis::TrelisSettings>::Reset();
        Orv::ServiceConfiguration::Reset();
    }

    // Launch parameters, the tracker and a level manager on one level of `recipes` (its module's id
    // `moduleId`), and the collector: made after the tracker, as start-up does, or, with
    // `collectorFirst`, before anything else.
    void StartCollectedSession(std::vector<Recipe> recipes, std::optional<std::string> query = std::nullopt,
                               bool collectorFirst = false, int moduleId = 7) {
        PageAddressReader::SetConfiguredQuery(std::move(query));
        if (collectorFirst) collector = TrelisCollector::Instance();
        tracker = IFSAManager::EnsureListening();
        ModuleDefinition module;
        module.id = moduleId;
        LevelDefinition level;
        level.name = "Level";
        level.RecipesInLevel = std::move(recipes);
        module.levelsInModule.push_back(std::move(level));
        {
            engine::LifecycleBatch batch;
            levels = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
            levels->allModules = {std::move(module)};
        }
        if (!collectorFirst) collector = TrelisCollector::Instance();
        levels->SetCurrentLevel(levels->AllLevels.at(0));
    }

    // Runs frames until every row saved so far is stored by the server.
    bool WaitUntilStored(double wallSeconds = 30.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        world().StepFrames(1);  // the rows of the last frame are committed at its end
        while (Orv::DataCollection::TrelisOutboxSender::Current()->PendingRows() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world().StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The rows saved, in the order they were saved (a resend counts once).
    std::vector<SavedRow> Saved() const {
        std::vector<SavedRow> rows;
        std::set<std::string> keys;
        for (const auto& request : transport->requests) {
            if (request.url.find("/trelis/save") == std::string::npos) continue;
            const auto body = nlohmann::json::parse(request.body);
            if (request.url.find("/trelis/saveBatch") != std::string::npos) {
                // A batch carries each row's envelope with its own key.
                for (const auto& row : body.at("rows")) {
                    const std::string key = row.at("idempotency_key").get<std::string>();
                    if (!keys.insert(key).second) continue;
                    const auto& envelope = row.at("envelope");
                    rows.push_back({envelope.at("table_name").get<std::string>(), envelope.at("data"), key});
                }
                continue;
            }
            std::string key;
            for (const auto& [name, value] : request.headers)
                if (name == "Idempotency-Key") key = value;
            if (!keys.insert(key).second) continue;
            rows.push_back({body.at("table_name").get<std::string>(), body.at("data"), key});
        }
        return rows;
    }
    // Each row of `table` in stored order, its columns as SQLite gives them as text.
    std::vector<std::vector<std::string>> Stored(const std::string& table,
                                                 const std::vector<std::string>& columns) {
        std::vector<std::vector<std::string>> rows;
        std::string sql = "SELECT ";
        for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
        sql += " FROM " + table + " ORDER BY id";
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(server.DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            ADD_FAILURE() << "cannot open " << server.DatabasePath();
            return rows;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        } else {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                    const auto* text = sqlite3_column_text(statement, c);
                    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    test_support::LogRecorder log;
    test_support::PlatformServerFixture server;
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    TrelisCollector* collector = nullptr;

private:
    std::filesystem::path dataRoot_;
};

}  // namespace Game::Scripts::V2::testing
