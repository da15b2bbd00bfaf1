#pragma once
// Records this run's input trace (InputTrace) into the persistent data folder, under
// traces/<run>/, as it happens:
//
//   - what the input step drains each frame, the focus and pause notifications, the screen size
//     when it changes, each frame's time when frames follow a clock, and the frame each platform
//     answer was delivered in (through a TracedTransport put around the installed one);
//   - every `flushFrames` frames with something new, and at once on pause, focus loss, page
//     unload and quit, the trace's open chunk is written again atomically (chunks of at most
//     `chunkBytes` unless one record is larger, named 000000.vtr, 000001.vtr, ...): a killed game leaves its
//     trace complete up to the last write, and a half-written file is never what is left;
//   - bounded: past `maxBytes` the trace ends with an "end capped" record (logged) and the run
//     goes on untraced; only the newest `keepTraces` traces are kept (the oldest are deleted
//     when a run starts).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class TraceRecorder {
public:
    struct Options {
        std::string folder = "traces";
        std::size_t maxBytes = 16u << 20;
        std::size_t chunkBytes = 64u << 10;
        int flushFrames = 30;
        int keepTraces = 8;
    };

    // Starts recording with these header facts (the recorder adds the screen size and whether
    // frames follow a clock). Call it after the backend has installed its services and before the
    // game's first frame. False (logged) when the data folder cannot take the trace.
    static bool Start(const std::vector<std::pair<std::string, std::string>>& header, Options options);
    static bool Start(const std::vector<std::pair<std::string, std::string>>& header) {
        return Start(header, Options{});
    }
    // Writes what is pending and an end record with `reason` (quit calls it with "quit").
    static void Stop(const std::string& reason);
    static bool Recording();
    // Adds a note to the current frame (the game's decisions as they are made; a replay compares
    // its own with them). Nothing when not recording.
    static void Note(const std::string& text);
    // The trace's folder relative to the data folder ("traces/20270102T140000Z-1a2b"); empty
    // before Start.
    static std::string Location();
    // Chunks of this run's trace that are written and will not change any more (000000.vtr up
    // to this count minus one): the earlier chunks while recording, all of them once the trace
    // has ended and its last write went through.
    static int FinishedChunks();
    // The trace has ended (quit, capped) and everything of it is on disk.
    static bool Complete();
    // Bytes written so far (all chunks).
    static std::size_t Bytes();
};

}  // namespace engine
