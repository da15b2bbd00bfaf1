#pragma once
// Scripted play in the browser: the same play scripts as the desktop's --script (ScriptStep), run
// by the same runner (ScriptRunner) through the page's frame loop. A script comes from the page's
// query ("script=scripts/NAME.json", a packaged resource) or from the page itself
// (window.velmora.play(text), used by the browser tests); window.velmora.scriptResult() gives the
// run's summary once it is done. The other questions the page may ask are in WebTestHooks.cpp.
#include <string>
#include <string_view>

namespace velmora {

class WebTestHooks {
public:
    // Starts the script (one at a time). Answers "" or why it did not start.
    static std::string Play(std::string_view text, const std::string& source);
    // A packaged script: a relative path below the resources, ending in ".json".
    static std::string PlayResource(const std::string& path);
    // The first scene is loaded: its page time, for the start-up measurements.
    static void MarkFirstScene();
};

}  // namespace velmora
