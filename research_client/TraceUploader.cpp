/*
 * Sends recorded input traces to the research service chunk by chunk, through the same save
 * endpoint as other buffered data. Pump is the endless loop: NextWork picks a chunk, ChunkRequest
 * wraps it, and Settle judges the answer and advances the trace's progress. Progress lives in the
 * shared state and in a file beside each trace, so a later run can resume where this one stopped.
 * A failed chunk is picked again after a growing wait, which keeps the chunks of a trace in order.
 * Start launches the loop and Shutdown ends it.
 */
#include "research_client/TraceUploader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/WebService.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/platform/PersistentData.h"
#include "engine/replay/InputTrace.h"
#include "engine/replay/TraceRecorder.h"
#include "research_client/BufferedData.h"
#include "research_client/DataManager.h"
#include "research_client/PendingData.h"

namespace Orv::DataCollection {
namespace {

// How far one trace has been delivered. With confirmed at 3, chunks 0, 1 and 2 are stored and 3 is
// the next to send.
struct Progress {
    int confirmed = 0;  // chunks 0 .. confirmed-1 are stored by the service
    // Made here, never by the service: the chunks that carry it are filed with the first one.
    std::string key;
    bool done = false;
};

// One chunk to send, with a copy of its trace's progress. Settle changes the copy, and it counts
// only once StoreProgress has put it back.
struct Work {
    std::string trace;  // the run's folder name
    int chunk = 0;
    bool last = false;
    bool current = false;
    Progress progress;
};

struct UploaderState {
    TraceUploader::Options options;
    engine::Routine routine;
    bool started = false;
    // Each trace's progress as this run last knew it: the truth while the run lasts, so a disk that
    // refuses the progress file neither sends a confirmed chunk again nor floods the log.
    std::map<std::string, Progress> known;
    // Traces whose last progress write failed, so that the warning comes once and not after every
    // chunk.
    std::set<std::string> unwritable;
};

UploaderState& State() {
    static UploaderState state;
    return state;
}

std::string Folder(const std::string& trace) {
    return State().options.folder + "/" + trace;
}

// Index 12 gives "/000012.vtr" inside the trace's folder. ChunksOnDisk probes the same names, so
// sending and counting agree.
std::string ChunkFile(const std::string& trace, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.vtr", index);
    return Folder(trace) + name;
}

// Cuts the recorder's location down to its last part, "traces/run7" to "run7", to compare with the
// folder names in NextWork.
std::string CurrentTrace() {
    const std::string location = engine::TraceRecorder::Location();
    const auto slash = location.rfind('/');
    return slash == std::string::npos ? location : location.substr(slash + 1);
}

Progress LoadProgress(const std::string& trace) {
    // Memory wins over the file, which may be behind if a write failed. Entries are keyed by the
    // full folder, so a changed options folder does not pick up another folder's progress.
    if (auto it = State().known.find(Folder(trace)); it != State().known.end()) return it->second;
    Progress progress;
    const auto text = engine::PersistentData::ReadText(Folder(trace) + "/" + TraceUploader::kProgressFile);
    if (!text) return progress;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        // Sending again from the start costs bandwidth only: the service stores each chunk once.
        Core::Minimal::LogWarning("Input trace upload: " + Folder(trace) + "/" +
                                  TraceUploader::kProgressFile +
                                  " is unreadable; the trace is sent again from its first chunk");
        return progress;
    }
    // A negative count in the file would lead to a chunk index that cannot exist, so it is raised
    // to 0.
    progress.confirmed = std::max(0, json.value("confirmed", 0));
    progress.key = json.value("key", "");
    progress.done = json.value("done", false);
    return progress;
}

void StoreProgress(const std::string& trace, const Progress& progress) {
    nlohmann::ordered_json json{{"confirmed", progress.confirmed}, {"done", progress.done}};
    // The key is dropped from the file once the trace is done, as no further chunk will need it.
    if (!progress.done && !progress.key.empty()) json["key"] = progress.key;
    auto& state = State();
    state.known[Folder(trace)] = progress;
    if (engine::PersistentData::WriteText(Folder(trace) + "/" + TraceUploader::kProgressFile, json.dump())) {
        // A successful write clears the mark, so a later failure is reported again.
        state.unwritable.erase(trace);
    } else if (state.unwritable.insert(trace).second) {
        Core::Minimal::LogWarning("Input trace upload: cannot write the progress of " + Folder(trace) +
                                  "; a later run may send its confirmed chunks again");
    }
}

// Chunks 000000.vtr, 000001.vtr, ... present without a gap.
int ChunksOnDisk(const std::string& trace) {
    // Counting stops at the first gap: with chunks 0, 1 and 3 present the result is 2.
    int count = 0;
    while (engine::PersistentData::Exists(ChunkFile(trace, count))) ++count;
    return count;
}

// 128 random bits in hex, from the system's source: the game's own random numbers are seeded
// for replays and must not be drawn from here.
std::string NewKey() {
    std::random_device device;
    std::string key;
    char part[16];
    for (int i = 0; i < 4; ++i) {
        // Padding to eight digits keeps leading zeros, so four draws always make 32 characters.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        key += part;
    }
    return key;
}

// The oldest finished chunk not yet confirmed; marks traces delivered completely on the way.
std::optional<Work> NextWork() {
    auto traces = engine::PersistentData::ListFolders(State().options.folder);
    // Folder names decide the order, so "oldest" holds as long as names sort by time.
    std::sort(traces.begin(), traces.end());
    const std::string current = CurrentTrace();
    for (const std::string& trace : traces) {
        Progress progress = LoadProgress(trace);
        if (progress.done) continue;
        const bool isCurrent = trace == current;
        int finished = 0;
        bool ended = true;
        if (isCurrent) {
            // For the trace still being recorded the recorder decides what is finished; a chunk
            // file on disk is no proof of that.
            finished = engine::TraceRecorder::FinishedChunks();
            ended = engine::TraceRecorder::Complete();
        } else {
            finished = ChunksOnDisk(trace);
        }
        if (progress.confirmed < finished) {
            // The key is stored before the first chunk goes out, so a retry, or a later run that
            // can read the file, sends the same key.
            if (progress.key.empty()) {
                progress.key = NewKey();
                StoreProgress(trace, progress);
            }
            // With three finished chunks and two confirmed, chunk 2 is returned, as the last one
            // if the trace has ended. While recording goes on, no chunk is marked last.
            return Work{trace, progress.confirmed, ended && progress.confirmed == finished - 1, isCurrent,
                        progress};
        }
        // Reached when nothing is left to send. An ended trace, even one without chunks, is marked
        // done and skipped from then on; a running one is looked at again next time.
        if (ended) {
            progress.done = true;
            StoreProgress(trace, progress);
        }
    }
    return std::nullopt;
}

engine::Task<void> WaitWallClock(double seconds) {
    // The delay is a named local so that it lives in the coroutine's frame while the wait is
    // suspended.
    engine::WallClockDelay delay(seconds);
    co_await delay;
}

std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Wraps the chunk as a single buffered item and form-encodes it. The size and checksum are taken
// from the raw text, before JSON and form encoding, so they describe the text as it is after
// decoding.
engine::HttpRequest ChunkRequest(const Work& work, const std::string& text) {
    nlohmann::ordered_json value{{"trace", work.trace},
                                 {"chunk", work.chunk},
                                 {"last", work.last},
                                 {"bytes", text.size()},
                                 {"crc32", Hex8(engine::InputTrace::Crc32(text))},
                                 {"key", work.progress.key},
                                 {"text", text}};
    BufferedData data;
    data.list.emplace_back(TraceUploader::kLabel, engine::WriteJson(value), SaveOptions{});
    TextDictionary fields = DataManager::FormatParams(data);
    std::vector<std::pair<std::string, std::string>> form(fields.begin(), fields.end());
    engine::HttpRequest request;
    request.method = "POST";
    request.url = DataManager::GetSaveEndpoint();
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.headers.emplace_back("api-key", WebService::UrlToApiKey(request.url));
    request.body = engine::Http::FormEncode(form);
    request.timeoutSeconds = State().options.requestTimeoutSeconds;
    request.untraced = true;
    return request;
}

// True when the service stored the chunk.
bool Settle(Work& work, const engine::HttpResponse& response, std::string& problem) {
    if (response.networkError) {
        problem = response.error.empty() ? "no answer" : response.error;
        return false;
    }
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which fails
    // the is_object checks below.
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    // A success status alone is not enough: the body must also say "success": true, or the chunk
    // stays unconfirmed and is sent again.
    if (response.IsSuccessStatus() && body.is_object() && body.value("success", false)) {
        ++work.progress.confirmed;
        if (work.last) work.progress.done = true;
        StoreProgress(work.trace, work.progress);
        return true;
    }
    problem = "HTTP " + std::to_string(response.status);
    if (body.is_object() && body.contains("message") && body["message"].is_string())
        problem += " (" + body["message"].get<std::string>() + ")";
    return false;
}

// Sends one chunk at a time until the routine is stopped. Exceptions are caught inside the loop,
// since one that escaped would end the uploading.
engine::Task<void> Pump() {
    int failures = 0;
    bool warned = false;
    while (true) {
        std::optional<Work> work;
        try {
            work = NextWork();
        } catch (const std::exception& e) {
            Core::Minimal::LogWarning(std::string("Input trace upload: ") + e.what());
        }
        // Chunks go with this run's research session (the first one of a trace files the rest);
        // the uploader never asks for one itself, which would change the traced requests.
        if (!DataManager::sessionToken) work.reset();
        if (!work) {
            co_await WaitWallClock(State().options.idleSeconds);
            continue;
        }
        std::string problem;
        bool stored = false;
        const auto text = engine::PersistentData::ReadText(ChunkFile(work->trace, work->chunk));
        if (!text) {
            problem = "cannot read " + ChunkFile(work->trace, work->chunk);
        } else {
            try {
                const engine::HttpResponse response = co_await engine::Http::Send(ChunkRequest(*work, *text));
                stored = Settle(*work, response, problem);
            } catch (const std::exception& e) {
                // The handler only notes the problem, because co_await is not allowed inside a
                // catch block; the wait comes after it.
                problem = e.what();
            }
        }
        if (stored) {
            failures = 0;
            if (warned) Core::Minimal::Log("Input trace upload: the service takes the trace chunks again");
            warned = false;
            Core::Debug::Log("Input trace upload: " + work->trace + " chunk " + std::to_string(work->chunk) +
                             " stored" + (work->last ? " (the last)" : ""));
            // Goes straight to the next chunk, so a backlog is sent without pauses.
            continue;
        }
        ++failures;
        // Only the first failure of a streak is logged; the next stored chunk clears the flag and
        // logs the recovery.
        if (!warned)
            Core::Minimal::LogWarning("Input trace upload: " + work->trace + " chunk " +
                                      std::to_string(work->chunk) + " not stored (" + problem +
                                      "); it is kept and sent again");
        warned = true;
        // Waits 1, 2, 4 seconds and so on, up to maxBackoffSeconds. Limiting the exponent to 10
        // stops the doubling at 1024 and keeps the shift within int however long the failures
        // last.
        const double wait =
            std::min(State().options.maxBackoffSeconds, static_cast<double>(1 << std::min(failures - 1, 10)));
        co_await WaitWallClock(wait);
    }
}

}  // namespace

TraceUploader::Options& TraceUploader::options() {
    return State().options;
}

// Does nothing if the loop already runs or the recorder has no location; in the latter case traces
// left by earlier runs are not sent either.
void TraceUploader::Start() {
    auto& s = State();
    if (s.routine.IsRunning()) return;
    if (engine::TraceRecorder::Location().empty()) return;
    s.routine = engine::Routine::Start([] { return Pump(); });
}

bool TraceUploader::IsRunning() {
    return State().routine.IsRunning();
}

// Not a pure query: NextWork may store a new key or mark a trace done. It ignores whether there is
// a session, so true means a chunk is waiting, not that it can go out now.
bool TraceUploader::HasWork() {
    if (!IsRunning()) return false;
    try {
        return NextWork().has_value();
    } catch (const std::exception&) {
        return false;
    }
}

// The routine stops before the maps are cleared, so the loop cannot refill them. A later Start
// then reads progress from the files again; the options stay as they were.
void TraceUploader::Shutdown() {
    auto& s = State();
    s.routine.Stop();
    s.routine = engine::Routine();
    s.known.clear();
    s.unwritable.clear();
}

}  // namespace Orv::DataCollection
