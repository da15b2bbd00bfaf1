#pragma once
// An input trace: what reached the engine from outside during one run (input events, focus and
// pause changes, the window size, each frame's time when frames follow a clock, the frame each
// platform answer was delivered in), stamped with frame numbers, and the facts a replay needs
// (seed, size, launch parameters, content digest, build id). docs/input-trace.md describes the text
// format; in short:
//
//   velmora-trace 1                          first line, once
//   @seed 1234567 #9f0c2a11                  a header fact (value escaped), before any frame
//   f 12 dt 0.016 pd 640 360 0 1 -1 0 0 0 0 - - #0a1b2c3d
//   end quit #...                            written when the run ended normally
//
// Every record is one line ending in " #" and the CRC-32 of what precedes it. A reader keeps
// the records up to the first one that is cut off or does not match its checksum (a killed game
// leaves at most its last line half-written), and says so.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputEvents.h"

namespace engine {

struct TraceItem {
    enum class Kind { Input, Focus, Pause, Size, Answer, Note };
    Kind kind = Kind::Input;
    InputEvent event;
    // Focus / Pause: 0 or 1. Size: width and height. Answer: the request's index in start order.
    long a = 0;
    long b = 0;
    // Note: what the game noted in this frame (its decisions as they were made); a replay only reads it.
    std::string text;
};

struct TraceFrame {
    // Time::frameCount() of the frame (the first frame is 1).
    long frame = 0;
    // The frame's time as handed to the frame loop; none on a fixed step.
    std::optional<double> dt;
    std::vector<TraceItem> items;
};

class InputTrace {
public:
    static constexpr std::string_view kMagic = "velmora-trace 1";

    std::vector<std::pair<std::string, std::string>> header;
    std::vector<TraceFrame> frames;
    // The run's last record said how it ended ("quit", "capped"); empty when the trace just
    // stops (a killed game, a trace still being written).
    std::string end;
    // Why reading stopped before the end of the text; empty when every line was read.
    std::string problem;

    // The header value, or "" when absent.
    std::string Header(std::string_view key) const;

    // Records, each with its line end.
    static std::string HeaderRecord(std::string_view key, std::string_view value);
    static std::string FrameRecord(const TraceFrame& frame);
    static std::string EndRecord(std::string_view reason);

    // Reads a whole trace (magic line first). Throws std::runtime_error when the text is not a
    // trace of this version at all; a damaged tail is reported in `problem`.
    static InputTrace Parse(std::string_view text);

    static std::uint32_t Crc32(std::string_view data);
    // Percent-escapes spaces, '%', '#' and control characters so that a value is one token; the
    // empty text is "-" (and the text "-" is "%2D").
    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view token);
};

}  // namespace engine
