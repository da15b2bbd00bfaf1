#pragma once
// The velmora command line. Every option is checked here, so that a mistyped one stops the game
// with a message instead of being ignored; the values are then handed to the parts that use them
// (service configuration, launch parameters, data folder, content, the desktop backend).
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct LaunchOptions {
    // --platform URL: every service of the maker's platform at one server (checked by the service
    // configuration, which reads the same arguments).
    std::optional<std::string> platform;
    // --query "m=…&r=…&pid=…": the launch parameters a page address would carry.
    std::optional<std::string> query;
    // --data-dir DIR: the settings store and the per-user files.
    std::optional<std::string> dataDir;
    // --content FILE: a study-content document in place of the packaged one.
    std::optional<std::string> content;
    // --scene NAME: the first scene (default "StartMenuScene"; "Gallery" shows every widget).
    std::string scene = "StartMenuScene";
    // --frames N: with --screenshot the frame to save; without, run N frames and quit.
    std::optional<int> frames;
    // --press PATH (repeatable): press the button at this object path, one per frame, once the
    // first scene has started, as the player would click it (for screenshots of other pages).
    std::vector<std::string> press;
    // --headless: no window and no drawing, a fixed 1/60 s step, frames as fast as they run.
    bool headless = false;
    // --script FILE: scripted play (ScriptRunner); --summary FILE: its summary as JSON;
    // --screenshots DIR: where its screenshot steps save their pictures.
    std::optional<std::string> script;
    std::optional<std::string> summary;
    std::optional<std::string> screenshots;
    // Desktop backend: --screenshot FILE, --size WxH, --offscreen, --software, --hidden.
    std::optional<std::string> screenshot;
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool software = false;
    bool hidden = false;
    bool help = false;

    // Every argument, the program name first, as the parts that read them themselves expect.
    std::vector<std::string> arguments;

    // Throws std::invalid_argument naming the option for anything unknown or incomplete, and for
    // combinations that cannot work (see HelpText).
    static LaunchOptions Parse(int argc, const char* const* argv);
    static std::string HelpText();
};

}  // namespace velmora
