/*
 * Replays a parsed trace by taking the place of live input, frame times and answer timing. Start
 * stores the trace and installs Feed as the input hook, a filter that decides how long each frame
 * lasts, and a transport that delivers answers by a schedule. Feed and the filter look up their
 * data by frame number in one shared state, so the replay depends on frames being counted as they
 * were in the recording.
 */
#include "engine/replay/TracePlayer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Time.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/net/TracedTransport.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

namespace engine {
namespace {

struct PlayerState {
    InputTrace trace;
    std::size_t next = 0;
    int width = 0;
    int height = 0;
    // The recorded fixed step, when frames did not follow a clock.
    double step = 0.0;
    bool playing = false;
};

PlayerState& S() {
    static PlayerState state;
    return state;
}

// Null is a normal result, since the recorder leaves out frames with nothing to tell. The binary
// search needs the rising frame numbers that Parse enforces.
const TraceFrame* FrameAt(long frame) {
    const auto& frames = S().trace.frames;
    auto found = std::lower_bound(frames.begin(), frames.end(), frame,
                                  [](const TraceFrame& f, long n) { return f.frame < n; });
    return found != frames.end() && found->frame == frame ? &*found : nullptr;
}

void Feed() {
    auto& s = S();
    // Only the trace speaks in a replay.
    InputEventQueue::Clear();
    const TraceFrame* frame = FrameAt(Time::frameCount());
    if (!frame) return;
    for (const TraceItem& item : frame->items) {
        switch (item.kind) {
            // Recorded at 1280x720 and replayed at 640x360, both factors are 0.5 and a tap at
            // (640, 360) lands at (320, 180). The max keeps a zero size from causing a division by
            // zero.
            case TraceItem::Kind::Input: {
                // The same size scales by exactly 1: a replay at the recorded size is exact.
                const float sx =
                    static_cast<float>(Device::ScreenWidth()) / static_cast<float>(std::max(1, s.width));
                const float sy =
                    static_cast<float>(Device::ScreenHeight()) / static_cast<float>(std::max(1, s.height));
                InputEvent e = item.event;
                e.position.x *= sx;
                e.position.y *= sy;
                InputEventQueue::Push(std::move(e));
                break;
            }
            case TraceItem::Kind::Focus:
                Application::RaiseFocus(item.a != 0);
                break;
            case TraceItem::Kind::Pause:
                Application::RaisePause(item.a != 0);
                break;
            case TraceItem::Kind::Size:
                // The recorded window was resized: later positions are measured on its new size.
                s.width = static_cast<int>(item.a);
                s.height = static_cast<int>(item.b);
                break;
            // Answers reach the game through the transport schedule built in Start, and notes have
            // no effect on the run.
            case TraceItem::Kind::Answer:
            case TraceItem::Kind::Note:
                break;
        }
    }
}

}  // namespace

InputTrace TracePlayer::Load(const std::filesystem::path& fileOrFolder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(fileOrFolder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(fileOrFolder, ec))
            if (entry.path().extension() == ".vtr") files.push_back(entry.path());
        // Directory order is unspecified, while the chunk names are zero-padded numbers, so
        // sorting by name restores the written order. Only the first chunk has the magic line and
        // header, which is why the files are joined before parsing.
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(fileOrFolder, ec)) {
        files.push_back(fileOrFolder);
    }
    if (files.empty()) throw std::runtime_error(fileOrFolder.string() + ": no trace there");
    std::string text;
    for (const auto& file : files) {
        // Binary mode keeps the exact bytes, which the checksums cover.
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        text += content.str();
    }
    return InputTrace::Parse(text);
}

void TracePlayer::Start(InputTrace trace) {
    auto& s = S();
    s = PlayerState{};
    s.trace = std::move(trace);
    s.playing = true;
    const std::string size = s.trace.Header("size");
    const auto x = size.find('x');
    // "1280x720" splits at index 4 into width 1280 and height 720.
    if (x != std::string::npos) {
        s.width = std::stoi(size.substr(0, x));
        s.height = std::stoi(size.substr(x + 1));
    }
    // The step counts only for a recording made without a clock, whose frames carry no times.
    if (s.trace.Header("clock") == "0" && !s.trace.Header("step").empty())
        s.step = std::stod(s.trace.Header("step"));
    Input::SetTraceHooks(&Feed, {});
    // A replay in a window has a clock of its own: the recorded times (or step) win over it.
    BackendLoop::SetFrameTimeFilter([](double seconds) {
        // The filter is asked before the frame count advances: with the count at 11 it looks up
        // frame 12. A recorded time wins, then the fixed step, then the backend's own value.
        const TraceFrame* frame = FrameAt(Time::frameCount() + 1);
        if (frame && frame->dt) return *frame->dt;
        return S().step > 0.0 ? S().step : seconds;
    });
    // Walking the frames in order gives a schedule sorted by frame, each entry pairing a frame
    // with a request index.
    std::vector<TracedTransport::Delivery> schedule;
    for (const TraceFrame& frame : s.trace.frames)
        for (const TraceItem& item : frame.items)
            if (item.kind == TraceItem::Kind::Answer) schedule.push_back({frame.frame, item.a});
    Http::SetTransport(TracedTransport::Replaying(Http::GetTransportShared(), std::move(schedule)));
}

void TracePlayer::Stop() {
    // The trace itself stays in the state, so Finished and LastFrame still answer after a stop.
    S().playing = false;
    Input::SetTraceHooks({}, {});
    BackendLoop::SetFrameTimeFilter({});
}

bool TracePlayer::Finished() {
    const auto& s = S();
    // A trace without frames is finished at once.
    return s.trace.frames.empty() || Time::frameCount() >= s.trace.frames.back().frame;
}

long TracePlayer::LastFrame() {
    const auto& s = S();
    return s.trace.frames.empty() ? 0 : s.trace.frames.back().frame;
}

}  // namespace engine
