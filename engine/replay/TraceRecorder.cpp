/*
 * Gathers what reaches a run from outside, frame by frame, and stores it as a folder of numbered
 * text chunks. Hooks put input, frame times, size, focus and pause changes and answers into a map
 * of pending frames. In each frame's cleanup Close turns the finished ones into records, and
 * Append adds them to the open chunk in memory. Flush and RollChunk write that chunk out and keep
 * it for a later attempt if the write is refused. A trace ends through End, either on a stop or at
 * the size cap.
 */
#include "engine/replay/TraceRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/net/TracedTransport.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/replay/InputTrace.h"

namespace engine {
namespace {

struct RecorderState {
    bool recording = false;
    TraceRecorder::Options options;
    std::string location;
    // Ordered by frame number, so Close meets the oldest frame first. An entry for the coming
    // frame can exist before that frame starts.
    std::map<long, TraceFrame> pending;
    // The whole text of the open chunk. It stays after a flush, because each write hands over the
    // full chunk again under the same name.
    std::string chunk;
    int chunkIndex = 0;
    std::size_t flushed = 0;  // bytes of earlier chunks
    bool dirty = false;
    int framesSinceFlush = 0;
    // A refused write is logged once, until a write succeeds again.
    bool writeRefused = false;
    int width = 0;
    int height = 0;
    std::vector<int> callbacks;
    std::vector<int> subscriptions;
};

RecorderState& S() {
    static RecorderState state;
    return state;
}

// Between frames a notification belongs to the next frame; inside one, to that frame.
long CurrentFrame() {
    return FrameLoop::InFrame() ? Time::frameCount() : Time::frameCount() + 1;
}

TraceFrame& FrameFor(long frame) {
    auto& s = S();
    TraceFrame& f = s.pending[frame];
    f.frame = frame;
    return f;
}

std::string ChunkName(int index) {
    char name[32];
    // Index 3 gives "/000003.vtr"; the padding makes name order equal number order, on which
    // TracePlayer::Load depends.
    std::snprintf(name, sizeof name, "/%06d.vtr", index);
    return S().location + name;
}

// The UTC time comes first, from year down to second, so that names sort by age for
// RemoveOldTraces. The random suffix tells apart runs begun in the same second.
std::string RunName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%04x", static_cast<unsigned>(std::random_device{}() & 0xFFFFu));
    return std::string(stamp) + suffix;
}

void Unhook() {
    auto& s = S();
    Input::SetTraceHooks({}, {});
    BackendLoop::SetFrameTimeFilter({});
    for (int id : s.callbacks) FrameLoop::Remove(id);
    for (int id : s.subscriptions) Application::Unsubscribe(id);
    s.callbacks.clear();
    s.subscriptions.clear();
}

void Flush() {
    auto& s = S();
    if (!s.dirty || s.location.empty()) return;
    std::string error;
    // Cleared before the write, so that a refused one waits a full flush interval before the next
    // periodic try.
    s.framesSinceFlush = 0;
    if (!PersistentData::WriteText(ChunkName(s.chunkIndex), s.chunk, &error)) {
        // The next flush (not the next frame) tries again with everything since.
        if (!s.writeRefused)
            Log::Warning("Input trace: cannot write " + ChunkName(s.chunkIndex) + ": " + error +
                         " (tried again every flush; logged once)");
        s.writeRefused = true;
        return;
    }
    s.writeRefused = false;
    s.dirty = false;
    // A full chunk is closed here; a smaller one stays open and is written again, longer, by a
    // later flush.
    if (s.chunk.size() >= s.options.chunkBytes) {
        s.flushed += s.chunk.size();
        s.chunk.clear();
        ++s.chunkIndex;
    }
}

// Writes the open chunk and starts the next one; on a failed write the chunk stays open and
// grows (the next flush tries again).
void RollChunk() {
    auto& s = S();
    // Set before the write so that a failure leaves the chunk marked for the next Flush; Start
    // fills the header chunk without marking it.
    s.dirty = true;
    std::string error;
    if (!PersistentData::WriteText(ChunkName(s.chunkIndex), s.chunk, &error)) {
        if (!s.writeRefused)
            Log::Warning("Input trace: cannot write " + ChunkName(s.chunkIndex) + ": " + error +
                         " (tried again every flush; logged once)");
        s.writeRefused = true;
        return;
    }
    s.writeRefused = false;
    s.flushed += s.chunk.size();
    s.chunk.clear();
    ++s.chunkIndex;
    s.dirty = false;
    s.framesSinceFlush = 0;
}

// With chunkBytes at 1000, a chunk of 950 and a record of 100, the chunk is written and closed
// first and the record opens the next one. If that write fails, the record joins the old chunk
// instead.
void Append(const std::string& record) {
    auto& s = S();
    // A chunk stays within its size (a record larger than that alone has a chunk of its own):
    // each finished chunk is uploaded as one item.
    if (!s.chunk.empty() && s.chunk.size() + record.size() > s.options.chunkBytes) RollChunk();
    s.chunk += record;
    s.dirty = true;
}

// Pending frames are dropped here, so Stop closes them before calling this. The end record is not
// held to the cap, which lets a capped trace still say how it ended.
void End(const std::string& reason) {
    auto& s = S();
    s.recording = false;
    Unhook();
    s.pending.clear();
    Append(InputTrace::EndRecord(reason));
    Flush();
}

// Moves the frames up to `upTo` into the chunk; ends the trace when it would grow past its cap.
void Close(long upTo) {
    auto& s = S();
    while (!s.pending.empty() && s.pending.begin()->first <= upTo) {
        const TraceFrame& frame = s.pending.begin()->second;
        // A frame with neither time nor items is left out, so quiet frames on a fixed step take no
        // space; the player feeds nothing for them.
        if (frame.dt || !frame.items.empty()) {
            const std::string record = InputTrace::FrameRecord(frame);
            // With maxBytes at 1000, 600 bytes in earlier chunks and 350 in the open one, a record
            // of 60 would make 1010 and ends the trace.
            if (s.flushed + s.chunk.size() + record.size() > s.options.maxBytes) {
                Log::Warning("Input trace: " + s.location + " reached its cap of " +
                             std::to_string(s.options.maxBytes) + " bytes at frame " +
                             std::to_string(frame.frame) + "; the rest of the run is not traced");
                End("capped");
                // End has cleared `pending`, so `frame` refers to nothing any more and the loop
                // must not go on.
                return;
            }
            Append(record);
        }
        s.pending.erase(s.pending.begin());
    }
}

void RemoveOldTraces() {
    auto& s = S();
    auto traces = PersistentData::ListFolders(s.options.folder);
    std::sort(traces.begin(), traces.end());
    // One place is left for the run about to start, so this has to happen before its folder is
    // made. With keepTraces at 5 and six folders, keep is 4 and indexes 0 and 1, the oldest, are
    // deleted. Adding keep to i avoids an unsigned subtraction that would wrap when there are
    // fewer folders than keep.
    const auto keep = static_cast<std::size_t>(std::max(1, s.options.keepTraces) - 1);
    for (std::size_t i = 0; i + keep < traces.size(); ++i) {
        const std::string old = s.options.folder + "/" + traces[i];
        if (!PersistentData::DeleteFolder(old))
            Log::Warning("Input trace: cannot delete the old trace " + old);
    }
}

}  // namespace

bool TraceRecorder::Start(const std::vector<std::pair<std::string, std::string>>& header, Options options) {
    auto& s = S();
    // The ids of the running trace's hooks live in the state, so it must be stopped before the
    // state is replaced.
    if (s.recording) Stop("restarted");
    s = RecorderState{};
    s.options = std::move(options);
    RemoveOldTraces();
    s.location = s.options.folder + "/" + RunName();
    if (!PersistentData::CreateFolder(s.location)) {
        Log::Warning("Input trace: cannot make " + s.location + "; this run is not traced");
        return false;
    }
    s.recording = true;
    s.width = Device::ScreenWidth();
    s.height = Device::ScreenHeight();
    s.chunk = std::string(InputTrace::kMagic) + "\n";
    for (const auto& [key, value] : header) s.chunk += InputTrace::HeaderRecord(key, value);
    s.chunk += InputTrace::HeaderRecord("size", std::to_string(s.width) + "x" + std::to_string(s.height));
    s.chunk += InputTrace::HeaderRecord("clock", BackendLoop::HasClock() ? "1" : "0");
    // The header is a chunk of its own, finished at once: it reaches the platform while the run
    // is still on, with the run's research session, which then files the rest of the trace.
    RollChunk();

    Input::SetTraceHooks({}, [](const std::vector<InputEvent>& events) {
        TraceFrame& f = FrameFor(Time::frameCount());
        for (const InputEvent& e : events) f.items.push_back(TraceItem{TraceItem::Kind::Input, e, 0, 0, {}});
    });
    BackendLoop::SetFrameTimeFilter([](double seconds) {
        // The filter is asked before the frame count advances, hence the + 1. On a fixed step no
        // time is noted; `seconds` passes through unchanged either way.
        if (BackendLoop::HasClock()) FrameFor(Time::frameCount() + 1).dt = seconds;
        return seconds;
    });
    // First in the Input phase: a new size is known before the events measured in it.
    s.callbacks.push_back(FrameLoop::Add(
        FramePhase::Input,
        [] {
            auto& st = S();
            if (Device::ScreenWidth() == st.width && Device::ScreenHeight() == st.height) return;
            st.width = Device::ScreenWidth();
            st.height = Device::ScreenHeight();
            FrameFor(Time::frameCount())
                .items.push_back(TraceItem{TraceItem::Kind::Size, {}, st.width, st.height, {}});
        },
        -1000));
    s.callbacks.push_back(FrameLoop::Add(
        FramePhase::Cleanup,
        [] {
            auto& st = S();
            Close(Time::frameCount());
            // Close may just have ended the trace at its cap, in which case End has already
            // flushed.
            if (st.recording && st.dirty && ++st.framesSinceFlush >= st.options.flushFrames) Flush();
        },
        1000));
    s.subscriptions.push_back(Application::OnFocus([](bool focused) {
        FrameFor(CurrentFrame())
            .items.push_back(TraceItem{TraceItem::Kind::Focus, {}, focused ? 1 : 0, 0, {}});
        // This writes the frames closed so far; the focus change itself follows once its frame is
        // closed.
        if (!focused) Flush();
    }));
    s.subscriptions.push_back(Application::OnPause([](bool paused) {
        FrameFor(CurrentFrame())
            .items.push_back(TraceItem{TraceItem::Kind::Pause, {}, paused ? 1 : 0, 0, {}});
        if (paused) Flush();
    }));
    s.subscriptions.push_back(Application::OnPageUnload([] {
        // Closing first puts the current frame's items into what is written.
        Close(Time::frameCount());
        Flush();
    }));
    s.subscriptions.push_back(Application::OnQuit([] { Stop("quit"); }));
    if (auto current = Http::GetTransportShared())
        Http::SetTransport(TracedTransport::Recording(std::move(current), [](long index) {
            // Unhook leaves this transport installed, so answers that arrive after the end are
            // ignored here.
            if (!S().recording) return;
            FrameFor(CurrentFrame()).items.push_back(TraceItem{TraceItem::Kind::Answer, {}, index, 0, {}});
        }));
    Log::Info("Input trace: recording to " + s.location);
    return true;
}

void TraceRecorder::Stop(const std::string& reason) {
    auto& s = S();
    if (!s.recording) return;
    // The + 1 takes in what was noted between frames for the next one. Close may reach the cap and
    // write the end record itself, so `recording` is tested again before End.
    Close(Time::frameCount() + 1);
    if (s.recording) End(reason);
}

void TraceRecorder::Note(const std::string& text) {
    if (!S().recording) return;
    TraceItem note;
    note.kind = TraceItem::Kind::Note;
    note.text = text;
    FrameFor(CurrentFrame()).items.push_back(std::move(note));
}

bool TraceRecorder::Recording() {
    return S().recording;
}

std::string TraceRecorder::Location() {
    return S().location;
}

int TraceRecorder::FinishedChunks() {
    const auto& s = S();
    if (s.recording || s.location.empty()) return s.chunkIndex;
    // After the end, a written last chunk that is still in memory counts too: chunkIndex 3 gives 4
    // with such a chunk, and 3 when it is empty.
    return s.chunkIndex + (!s.dirty && !s.chunk.empty() ? 1 : 0);
}

bool TraceRecorder::Complete() {
    const auto& s = S();
    // A refused final write leaves `dirty` set, so such a trace does not count as complete.
    return !s.recording && !s.location.empty() && !s.dirty;
}

std::size_t TraceRecorder::Bytes() {
    // Counts the open chunk in full, including text not written yet.
    return S().flushed + S().chunk.size();
}

}  // namespace engine
