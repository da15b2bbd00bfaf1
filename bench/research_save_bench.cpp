// What saving a research row costs the game, in the same run:
//
//  - BM_EncodeRowJson: encoding one UserAction row as JSON text (the least any save must do);
//  - BM_SaveRowMainThread/rows_per_frame_N: DataManager::Save of one row on the main thread, with
//    its share of the frame's outbox commit, at N rows per frame (a play saves 1-20; 100 is a
//    burst), the transport holding every request unanswered so that only saving is measured.
//    CPU time is the main thread's own (Google Benchmark times the thread that runs the loop):
//    the durable writer's thread, which writes and syncs the records, is not in it. Counters
//    commit_us_per_row (main-thread wall time of handing the frames' records to the writer and
//    taking their outcome), wall_us_per_row, and rows_per_record (frames here run back to back,
//    far faster than the disk syncs, so while the writer has a frame's records queued the rows
//    of later frames join the next record);
//  - BM_StageRowMainThread: the same without the frames' commits (the clock stopped for them);
//  - BM_RowsToTheDatabase: rows per second from DataManager::Save to the local platform's
//    database (in-process server on loopback, libcurl transport, frames run back to back) against
//    plain HTTP saves of the same rows over one keep-alive connection to the same server.
//    Counters save_rows_per_s, http_rows_per_s, save_to_http_ratio, and batched (1 when the
//    server advertised the batch save, so that the rows went in batches);
//  - BM_FramesPerRowAt60Fps: frames from Save to confirmation per row at a real 60 fps.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/BestTimeReporter.h"
#include "bench/PlatformPoster.h"
#include "core/ServiceConfiguration.h"
#include "core/TaskExtensions.h"
#include "engine/backends/curl/CurlHttpTransport.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/SceneManager.h"
#include "platform_server/PlatformServer.h"
#include "platform_server/ServerLog.h"
#include "research_client/DataManager.h"
#include "research_client/SaveBatchCapability.h"
#include "research_client/TrelisOutboxSender.h"
#include "telemetry/UserAction.h"

namespace {

using Orv::DataCollection::DataManager;
using Orv::Trelis::Tov::VelmoraGameDatabase_tov;
using UserAction = VelmoraGameDatabase_tov::UserAction;

constexpr const char* kApiKey = "BenchKey00000016";
constexpr int kRowsPerFrame = 100;

UserAction Row(int uid) {
    UserAction row;
    row.uid = uid;
    row.recipe_id = 3;
    row.module_id = 1;
    row.event_id = VelmoraGameDatabase_tov::EventTypes::PICK_UP_OBJECT;
    row.current_location_id = VelmoraGameDatabase_tov::LocationEnum::FRIDGE;
    row.object_in_hand = VelmoraGameDatabase_tov::InGameObjectTypes::MEAT_CHICKEN;
    row.fridge_open = true;
    row.timer_time = 87;
    row.user_initiated_action_boolean = true;
    row.pid = "participant-17";
    return row;
}

// Holds every request without answering: rows stay pending, nothing goes out.
class SilentTransport : public engine::HttpTransport {
public:
    void Start(engine::HttpRequest, std::function<void(engine::HttpResponse)>) override { ++held_; }
    void Poll() override {}
    std::size_t InFlight() const override { return held_; }

private:
    std::size_t held_ = 0;
};

// A fresh game process: its own data folder, the packaged resources, a headless frame loop, and
// (optionally) the local platform server in this process.
class GameProcess {
public:
    explicit GameProcess(bool withServer) {
        platform_server::ServerLog::SetQuiet(true);
        directory = std::filesystem::temp_directory_path() /
                    ("velmora-save-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(directory);
        engine::Resources::SetRoot(std::filesystem::path(VELMORA_BINARY_DIR) / "resources");
        engine::PersistentData::SetDataPath(directory / "data");
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        std::string url = "http://127.0.0.1:1";
        if (withServer) {
            platform_server::ServerConfig config;
            config.apiKey = kApiKey;
            config.dbPath = (directory / "server.db").string();
            config.port = 0;
            config.logRequests = false;
            server = std::make_unique<platform_server::PlatformServer>(config);
            server->Start();
            url = server->BaseUrl();
        }
        Orv::ServiceConfiguration::Configure({},
                                             [url](const std::string& name) -> std::optional<std::string> {
                                                 if (name == "VELMORA_PLATFORM_URL") return url;
                                                 if (name == "VELMORA_API_KEY") return std::string(kApiKey);
                                                 return std::nullopt;
                                             });
        backend = std::make_unique<engine::HeadlessBackend>();
        engine::SceneManager::CreateScene("Bench");
        if (withServer)
            engine::Http::SetTransport(std::make_shared<engine::CurlHttpTransport>());
        else
            engine::Http::SetTransport(std::make_shared<SilentTransport>());
    }
    ~GameProcess() {
        backend.reset();
        engine::Http::SetTransport(nullptr);
        DataManager::ResetProcessState(false);
        server.reset();
        engine::PersistentData::SetDataPath({});
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        Orv::ServiceConfiguration::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    std::filesystem::path directory;
    std::unique_ptr<platform_server::PlatformServer> server;
    std::unique_ptr<engine::HeadlessBackend> backend;
};

long Confirmed() {
    const auto& tallies = DataManager::RowTallies();
    auto it = tallies.find("UserAction");
    return it == tallies.end() ? 0 : it->second.confirmed;
}

void BM_EncodeRowJson(benchmark::State& state) {
    int uid = 0;
    for (auto _ : state) {
        auto row = Row(++uid);
        auto text = engine::WriteJson(engine::FieldJsonWriter::Write(row));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EncodeRowJson)->Repetitions(5);

// One iteration: one row saved; every `rowsPerFrame` rows, the frame runs and commits them.
void BM_SaveRowMainThread(benchmark::State& state, int rowsPerFrame) {
    GameProcess game(false);
    game.backend->RunFrames(1);
    int uid = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Orv::TaskExtensions::Forget(DataManager::Save(Row(++uid)));
        if (uid % rowsPerFrame == 0) game.backend->RunFrames(1);
    }
    state.counters["wall_us_per_row"] =
        1e6 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / uid;
    game.backend->RunFrames(1);
    state.SetItemsProcessed(uid);
    // The share of the frames' outbox commits (file written, synced, renamed) in each row's cost.
    const auto& stats = Orv::DataCollection::TrelisOutboxSender::Current()->Stats();
    if (stats.rowsCommitted > 0) {
        state.counters["commit_us_per_row"] = 1e6 * stats.totalSeconds / uid;
        state.counters["rows_per_record"] =
            static_cast<double>(stats.rowsCommitted) / static_cast<double>(stats.commits);
    }
}
// At most 20,000 rows: well inside the outbox's bound, so every row is really kept. Fewer rows at
// low rates, where every row pays a synced write.
BENCHMARK_CAPTURE(BM_SaveRowMainThread, rows_per_frame_1, 1)->Iterations(3000)->Repetitions(5);
BENCHMARK_CAPTURE(BM_SaveRowMainThread, rows_per_frame_5, 5)->Iterations(10000)->Repetitions(5);
BENCHMARK_CAPTURE(BM_SaveRowMainThread, rows_per_frame_20, 20)->Iterations(20000)->Repetitions(5);
BENCHMARK_CAPTURE(BM_SaveRowMainThread, rows_per_frame_100, 100)->Iterations(20000)->Repetitions(5);

// As BM_SaveRowMainThread without the frames' commits (they run with the clock stopped): what a
// save costs apart from the one durable write of its frame.
void BM_StageRowMainThread(benchmark::State& state) {
    GameProcess game(false);
    game.backend->RunFrames(1);
    int uid = 0;
    for (auto _ : state) {
        Orv::TaskExtensions::Forget(DataManager::Save(Row(++uid)));
        if (uid % kRowsPerFrame == 0) {
            state.PauseTiming();
            game.backend->RunFrames(1);
            state.ResumeTiming();
        }
    }
    game.backend->RunFrames(1);
    state.SetItemsProcessed(uid);
}
BENCHMARK(BM_StageRowMainThread)->Iterations(20000)->Repetitions(5);

void BM_RowsToTheDatabase(benchmark::State& state) {
    constexpr int kRows = 500;
    GameProcess game(true);
    bench::PlatformPoster poster(game.server->BaseUrl(), game.server->ResearchRootUrl(), kApiKey);
    double saveSeconds = 0;
    double httpSeconds = 0;
    long rows = 0;
    int uid = 0;
    for (auto _ : state) {
        const long before = Confirmed();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRows; ++i) {
            Orv::TaskExtensions::Forget(DataManager::Save(Row(++uid)));
            if (i % 10 == 9) game.backend->RunFrames(1);
        }
        if (!game.backend->RunUntil([&] { return Confirmed() - before >= kRows; }, 10000000))
            state.SkipWithError("rows were not confirmed");
        const auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kRows; ++i) {
            const int rowUid = 1000000 + uid - kRows + i;
            poster.SaveUserAction(engine::FieldJsonWriter::Write(Row(rowUid)), 1766400000000 + rowUid);
        }
        const auto end = std::chrono::steady_clock::now();
        saveSeconds += std::chrono::duration<double>(middle - start).count();
        httpSeconds += std::chrono::duration<double>(end - middle).count();
        rows += kRows;
    }
    const double saveRate = static_cast<double>(rows) / saveSeconds;
    const double httpRate = static_cast<double>(rows) / httpSeconds;
    state.counters["save_rows_per_s"] = saveRate;
    state.counters["http_rows_per_s"] = httpRate;
    state.counters["save_to_http_ratio"] = saveRate / httpRate;
    // 1 when the server's token answer advertised the batch save and rows went in batches.
    state.counters["batched"] =
        DataManager::sessionToken && Orv::DataCollection::SaveBatchCapability::For(*DataManager::sessionToken)
            ? 1
            : 0;
}
BENCHMARK(BM_RowsToTheDatabase)->Iterations(4)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames a row takes to be confirmed when the game runs at 60 frames per second (each frame
// then waits out the rest of its 1/60 s): the transport sends a request when it is made and
// reads the answers that have arrived in the frame's input phase. Counter frames_per_row.
void BM_FramesPerRowAt60Fps(benchmark::State& state) {
    constexpr int kRows = 60;
    GameProcess game(true);
    double frames = 0;
    int uid = 0;
    for (auto _ : state) {
        const long before = Confirmed();
        for (int i = 0; i < kRows; ++i) Orv::TaskExtensions::Forget(DataManager::Save(Row(++uid)));
        auto next = std::chrono::steady_clock::now();
        long run = 0;
        while (Confirmed() - before < kRows && run < 60 * 60) {
            game.backend->RunFrames(1);
            ++run;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        frames += static_cast<double>(run);
    }
    state.counters["frames_per_row"] =
        frames / (static_cast<double>(kRows) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FramesPerRowAt60Fps)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bench::BestTimeReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double encode = reporter.Best("BM_EncodeRowJson");
    const double stage = reporter.Best("BM_StageRowMainThread");
    for (const int rowsPerFrame : {1, 5, 20, 100}) {
        const double save =
            reporter.Best("BM_SaveRowMainThread/rows_per_frame_" + std::to_string(rowsPerFrame));
        if (encode > 0 && save > 0)
            std::printf(
                "main thread per saved row at %d rows per frame: %.2f us, encoding alone %.2f us, "
                "ratio %.2f\n",
                rowsPerFrame, save / 1000.0, encode / 1000.0, save / encode);
    }
    if (encode > 0 && stage > 0)
        std::printf("main thread per saved row without its frame's commit: %.2f us, ratio %.2f\n",
                    stage / 1000.0, stage / encode);
    curl_global_cleanup();
    return 0;
}
