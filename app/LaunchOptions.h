#pragma once
// The velmora command line, the only place that reads it. Every option is checked here, so that a
// mistyped one stops the game with a message instead of being ignored; the start-up
// configuration it fills is what the rest of the game is given.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/StartupConfiguration.h"
#include "engine/platform/Device.h"

namespace velmora {

struct LaunchOptions {
    // --platform, --query, --data-dir, --content, --scene, --signin, --headless and the backend's options
    // (--size, --frames, --screenshot, --offscreen, --software, --hidden, --audio-capture): what GameStartup
    // and the backend are given. --frames N: with --screenshot the frame to save; without, run N frames and
    // quit (ignored with --script, which ends the run itself).
    StartupConfiguration startup;
    // --press PATH (repeatable): press the button at this object path, one per frame, once the
    // first scene has started, as the player would click it (for screenshots of other pages).
    std::vector<std::string> press;
    // --script FILE: scripted play (ScriptRunner); --summary FILE: its summary as JSON;
    // --screenshots DIR: where its screenshot steps save their pictures.
    std::optional<std::string> script;
    std::optional<std::string> summary;
    std::optional<std::string> screenshots;
    // --check-screens: each screenshot step also runs ScreenCheck (the gallery's checks).
    bool checkScreens = false;
    // --seed N: the random draws' seed in place of a fresh one (a replay takes the trace's).
    std::optional<std::uint32_t> seed;
    // --replay TRACE: play a recorded input trace (a file, or a trace folder under the data
    // folder's traces/) with its launch parameters, seed, size and frame times; --summary as
    // with --script. `sizeGiven`: --size was given (the replay runs at that size instead).
    std::optional<std::string> replay;
    // --safe-area T,R,B,L: pretend a notch or system bars cover that many pixels of each edge
    // (top, right, bottom, left), as a phone's browser reports them, to see the layouts keep clear.
    std::optional<engine::SafeAreaInsets> safeArea;
    // --video FILE.mp4 (with --replay, drawn frames): the replay as a video, with its decisions shown.
    std::optional<std::string> video;
    bool sizeGiven = false;
    bool help = false;

    // Throws std::invalid_argument naming the option for anything unknown, incomplete or given
    // twice (only --press may be repeated), and for combinations that cannot work (see HelpText).
    static LaunchOptions Parse(int argc, const char* const* argv);
    static std::string HelpText();
};

}  // namespace velmora
