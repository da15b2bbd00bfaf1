#pragma once
// Plays an input trace back through the same input path the player's input took: each recorded
// frame's events are queued in that frame's input step (anything else queued is dropped), focus
// and pause are raised in their frames, frames last their recorded times (or the recorded fixed
// step, whatever clock the replaying backend has), and the platform's answers are held until
// their recorded frames (TracedTransport around the installed transport).
//
// Positions are scaled from the recorded screen size to this one, so that a replay in another
// window of the same shape lands on the same UI element and the same point of the world (the
// canvas scales with the screen and the camera shows the same view). In a window of another
// shape a tap keeps its place relative to the screen's corners, which the kitchen's camera and
// the UI anchors need not do.
#include <filesystem>

#include "engine/replay/InputTrace.h"

namespace engine {

class TracePlayer {
public:
    // Reads a trace: a file, or a stored trace's folder (its chunks in name order). Throws
    // std::runtime_error when there is nothing to read or it is not a trace.
    static InputTrace Load(const std::filesystem::path& fileOrFolder);

    // Call after the backend has installed its services and before the game's first frame.
    static void Start(InputTrace trace);
    static void Stop();
    // The last recorded frame has run.
    static bool Finished();
    static long LastFrame();
};

}  // namespace engine
