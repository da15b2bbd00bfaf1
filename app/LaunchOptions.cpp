/*
 * Turns the process's arguments into a checked LaunchOptions, or throws std::invalid_argument with
 * a message fit to show the player. Parse walks the arguments once, checking each value as it
 * arrives, and leaves the rules about combinations until after the loop, so the options may come
 * in any order. The small parsers for numbers, sizes and insets accept a text only if they can use
 * it to its last character. The start-up part of the result is what GameStartup::Configure later
 * works from. HelpText describes the same options by hand, so a change to one has to be made in
 * the other.
 */
#include "app/LaunchOptions.h"

#include "app/GameStartup.h"

#include <charconv>
#include <set>
#include <stdexcept>
#include <string_view>

namespace velmora {
namespace {

// std::from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail. A number too
// large for int comes back as an error instead of wrapping round. `option` serves only to name the
// culprit in the message.
int PositiveNumber(std::string_view option, std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test catches a different mistake: "abc" sets the error, "12x" stops with `end` before
    // the x, and "0" or "-3" parse well but fall below 1.
    if (error != std::errc{} || end != text.data() + text.size() || value < 1)
        throw std::invalid_argument(std::string(option) + " needs a whole number of at least 1, not \"" +
                                    std::string(text) + "\"");
    return value;
}

// "1280x720": both sides from 1 to 16384.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first lower-case x, so "1280x720" gives "1280" and "720". With "1280x720x2"
    // the second part is "720x2", which then fails because its number does not reach the end.
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    // Gives true only for a part that is a number throughout and within the range. An empty part,
    // as in "x720", is an error to from_chars and so is refused too.
    auto side = [](std::string_view part, int& out) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        return error == std::errc{} && end == part.data() + part.size() && out >= 1 && out <= 16384;
    };
    // Both sides are read into locals first, so a text whose second side is bad leaves the
    // caller's width and height as they were.
    int w = 0, h = 0;
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// "0,0,34,44": four pixel counts from 0 to 4096, top, right, bottom, left.
std::optional<engine::SafeAreaInsets> ParseInsets(std::string_view text) {
    float sides[4];
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',');
        // The first three numbers must be followed by a comma and the fourth must not. "0,0,34"
        // fails at i = 2, where no comma is left, and "0,0,34,44,5" fails at i = 3, where one
        // still is.
        if ((i < 3) == (comma == std::string_view::npos)) return std::nullopt;
        // For the last number `comma` is npos, and substr(0, npos) takes all that remains.
        const std::string_view part = text.substr(0, comma);
        int value = -1;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc{} || end != part.data() + part.size() || value < 0 || value > 4096)
            return std::nullopt;
        sides[i] = static_cast<float>(value);
        // Steps past the comma just used: "0,0,34,44" becomes "0,34,44", then "34,44", then "44".
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    // Fills the struct by position, so the order of its fields has to stay top, right, bottom,
    // left, the order in which the option is written.
    return engine::SafeAreaInsets{sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace

// Works in two passes: the loop fills the options, then the checks below compare them with each
// other. Any failure throws, so a caller never gets a half-filled result. --help does not end the
// loop, so a bad option beside it is still reported.
LaunchOptions LaunchOptions::Parse(int argc, const char* const* argv) {
    LaunchOptions o;
    auto& startup = o.startup;
    auto& backend = startup.backend;
    // Held back from the backend until the end, because whether the count applies depends on
    // --script and --screenshot, which may come later on the line. Alone, --frames 100 reaches
    // backend.frames; with --script and no --screenshot it is dropped.
    std::optional<int> frames;
    // The options seen so far, without their values. It refuses repeats, with -h and --help
    // counted as one, and later tells an option that was given from one left at its default.
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        // Kept whole for the unknown-option message, since `arg` may lose its "=value" part below.
        // A null entry is read as an empty argument, which ends up as an unknown option.
        const std::string original = argv[i] ? argv[i] : "";
        std::string arg = original;
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign only, so "--query=m=165&r=110" gives "--query" and
        // "m=165&r=110". "--data-dir=" gives a value that is present but empty, which the option's
        // own check then refuses.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Without an inline value this moves `i` on to the next argument, so a branch must call it
        // exactly once: a second call would swallow the following option. The next argument is
        // taken as it stands, even if it starts with a dash.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value (see --help)");
            ++i;
            return argv[i] ? argv[i] : "";
        };
        // Refuses "--headless=no" and the like, which would otherwise switch the option on.
        auto flag = [&] {
            if (inlineValue) throw std::invalid_argument(arg + " takes no value");
        };
        // One value each: a second one would silently win over (or lose to) the first.
        if (arg.rfind("-", 0) == 0 && arg != "--press" && !given.insert(arg == "-h" ? "--help" : arg).second)
            throw std::invalid_argument(arg + " is given more than once: give it once");
        if (arg == "--help" || arg == "-h") {
            flag();
            o.help = true;
        } else if (arg == "--platform") {
            startup.platform = value();
        } else if (arg == "--query") {
            // An empty query is let through on purpose of the syntax: it still counts as given, so
            // Configure does not turn to $VELMORA_QUERY.
            startup.query = value();
        } else if (arg == "--data-dir") {
            startup.dataDir = value();
            if (startup.dataDir->empty()) throw std::invalid_argument("--data-dir needs a folder");
        } else if (arg == "--content") {
            startup.content = value();
            if (startup.content->empty()) throw std::invalid_argument("--content needs a file");
        } else if (arg == "--scene") {
            startup.scene = value();
            // The scene has a default, so its text alone cannot show that it was asked for.
            // PlanSignIn needs to know, because an asked-for scene turns off the sign-in the
            // settings would choose, even when it is the start menu.
            startup.sceneGiven = true;
            if (startup.scene.empty()) throw std::invalid_argument("--scene needs a scene name");
        } else if (arg == "--signin") {
            startup.signin = value();
            // PlanSignIn would hand any other word on as a sign-in type, so the word has to be
            // checked before it gets there.
            if (!GameStartup::IsSignInChoice(*startup.signin))
                throw std::invalid_argument("--signin needs wp, anon, mturk or none, not \"" +
                                            *startup.signin + "\"");
        } else if (arg == "--frames") {
            frames = PositiveNumber(arg, value());
        } else if (arg == "--press") {
            // Kept in the order given, repeats included, since pressing one button twice can be
            // meant.
            o.press.push_back(value());
        } else if (arg == "--screenshot") {
            backend.screenshot = value();
        } else if (arg == "--size") {
            std::string size = value();
            if (!ParseSize(size, backend.width, backend.height))
                throw std::invalid_argument("--size needs WIDTHxHEIGHT, not \"" + size + "\"");
        } else if (arg == "--safe-area") {
            std::string insets = value();
            o.safeArea = ParseInsets(insets);
            if (!o.safeArea)
                throw std::invalid_argument("--safe-area needs TOP,RIGHT,BOTTOM,LEFT in pixels, not \"" +
                                            insets + "\"");
        } else if (arg == "--pid-login") {
            flag();
            // Only records the wish; Configure passes it to BindLaunchParameterLogin, which sets
            // or clears the sign-in scene's login hook.
            startup.launchParameterLogin = true;
        } else if (arg == "--offscreen") {
            flag();
            backend.offscreen = true;
        } else if (arg == "--software") {
            flag();
            backend.software = true;
        } else if (arg == "--hidden") {
            flag();
            backend.hidden = true;
        } else if (arg == "--headless") {
            flag();
            startup.headless = true;
        } else if (arg == "--script") {
            o.script = value();
            if (o.script->empty()) throw std::invalid_argument("--script needs a file");
        } else if (arg == "--summary") {
            o.summary = value();
            if (o.summary->empty()) throw std::invalid_argument("--summary needs a file");
        } else if (arg == "--audio-capture") {
            backend.audioCapture = value();
            if (backend.audioCapture.empty()) throw std::invalid_argument("--audio-capture needs a file");
        } else if (arg == "--replay") {
            o.replay = value();
            if (o.replay->empty()) throw std::invalid_argument("--replay needs a trace file or folder");
        } else if (arg == "--video") {
            o.video = value();
            if (o.video->empty()) throw std::invalid_argument("--video needs a file");
        } else if (arg == "--screenshots") {
            o.screenshots = value();
            if (o.screenshots->empty()) throw std::invalid_argument("--screenshots needs a folder");
        } else if (arg == "--seed") {
            // PositiveNumber yields 1 up to the largest int, so the cast loses nothing; a seed of
            // 0 is refused.
            o.seed = static_cast<std::uint32_t>(PositiveNumber(arg, value()));
        } else if (arg == "--check-screens") {
            flag();
            o.checkScreens = true;
        } else {
            throw std::invalid_argument("unknown option " + original + " (see --help)");
        }
    }
    const bool screenshot = given.count("--screenshot") > 0;
    // Parsing writes the size over the defaults, so "--size 1280x720" would look like no size at
    // all without this flag. A replay needs the difference to choose between this size and the
    // recorded one.
    o.sizeGiven = given.count("--size") > 0;
    // The conflict reported is the first in this list, not the first on the command line. --press
    // needs its own test because it is left out of `given`. Options not listed, such as
    // --platform, --content and --size, may go with a replay.
    if (o.replay) {
        // The trace holds the launch parameters, the sign-in and the first scene of the run.
        for (const char* own : {"--script", "--query", "--signin", "--scene", "--pid-login", "--press",
                                "--frames", "--screenshot", "--screenshots", "--seed"})
            if (given.count(own) || (std::string_view(own) == "--press" && !o.press.empty()))
                throw std::invalid_argument(std::string("--replay and ") + own +
                                            ": a replay plays the recorded run; leave one out");
    }
    // A sign-in always goes on to the start menu: it cannot lead into another first scene.
    if (startup.sceneGiven && startup.signin && *startup.signin != "none")
        throw std::invalid_argument("--scene " + startup.scene + " and --signin " + *startup.signin +
                                    ": a sign-in goes on to the start menu; leave one out");
    // Comes before the headless test, so a lone --video is told about the missing --replay first.
    if (o.video && !o.replay) throw std::invalid_argument("--video belongs to --replay TRACE");
    if (o.video && o.startup.headless)
        throw std::invalid_argument(
            "--video needs drawn frames: use --offscreen (no display needed) instead of "
            "--headless");
    // A summary is accepted with either kind of played run, while --screenshots below needs a
    // script.
    if (o.summary && !o.script && !o.replay)
        throw std::invalid_argument("--summary belongs to --script FILE or --replay TRACE");
    if (o.screenshots && !o.script) throw std::invalid_argument("--screenshots belongs to --script FILE");
    // Screenshot steps offscreen: the frames between them are never looked at.
    if (o.screenshots && backend.offscreen) backend.drawCapturedOnly = true;
    // Asking for --screenshots is enough here: the check above has already made sure that it comes
    // with a script.
    if (o.checkScreens && !o.screenshots)
        throw std::invalid_argument("--check-screens belongs to --script FILE with --screenshots DIR");
    // These checks make sure that a headless run asks for no pictures, names no window option and
    // has something that ends it.
    if (startup.headless) {
        // Nothing is drawn headless, so there is nothing to take a picture of.
        if (o.screenshots || screenshot)
            throw std::invalid_argument(std::string(o.screenshots ? "--screenshots" : "--screenshot") +
                                        " needs drawn frames: use --offscreen (no display needed) instead of "
                                        "--headless");
        if (backend.offscreen || backend.hidden || backend.software)
            throw std::invalid_argument(
                "--headless opens no window: leave out --offscreen, --hidden and --software");
        // A script and a replay end the run themselves, and --frames N ends it by count; one of
        // the three is enough.
        if (!o.script && !o.replay && !frames)
            throw std::invalid_argument(
                "--headless needs --script FILE, --replay TRACE or --frames N (it would run for ever)");
    } else if (!backend.audioCapture.empty()) {
        // Reached only without --headless, so a capture file is accepted in headless runs alone.
        throw std::invalid_argument("--audio-capture belongs to --headless (the desktop plays its sound)");
    }
    // A script ends the run itself: --frames then only picks the screenshot's frame.
    if (frames && (!o.script || screenshot)) backend.frames = *frames;
    return o;
}

// Only builds the text; printing it and quitting is left to the caller that sees `help` set. The
// literals join into one string, so each line needs its own \n. Descriptions start after 22
// characters, and the defaults named here are plain words that do not follow the code when it
// changes.
std::string LaunchOptions::HelpText() {
    return "usage: velmora [options]\n"
           "\n"
           "Velmora, the food-safety kitchen game, on the desktop.\n"
           "\n"
           "Study and services:\n"
           "  --platform URL      the maker's platform (sign-in, research data, game data) at one\n"
           "                      server, e.g. http://127.0.0.1:8080 (default: the settings, or\n"
           "                      $VELMORA_PLATFORM_URL)\n"
           "  --query QUERY       launch parameters as a page address carries them, e.g.\n"
           "                      \"m=165&r=110&pid=abc\" (m: module, r: reminders, pid: participant;\n"
           "                      default: $VELMORA_QUERY)\n"
           "  --data-dir DIR      folder of the settings store and the per-user files (default:\n"
           "                      $VELMORA_DATA_DIR, else $XDG_DATA_HOME/velmora)\n"
           "  --content FILE      a study-content document (modules, levels, recipes) to play instead\n"
           "                      of the packaged one; same format, same checks\n"
           "  --signin TYPE       how this run signs in, in place of the settings' sign-in types:\n"
           "                      wp (the sign-in panel: an e-mail account), anon (anonymously),\n"
           "                      mturk (the panel's worker-id screen) or none (straight into the\n"
           "                      start menu, as a study run by pid alone); every sign-in then goes\n"
           "                      on to the start menu\n"
           "  --pid-login         a panel worker arriving with a pid (--query) is signed in by it and\n"
           "                      goes straight to the consent forms (with mturk sign-in)\n"
           "\n"
           "Running:\n"
           "  --scene NAME        first scene, without a sign-in (default: the sign-in the settings\n"
           "                      ask for, then StartMenuScene; Gallery shows every widget)\n"
           "  --press PATH        press the button at this object path once the scene has started\n"
           "                      (repeatable, one per frame), e.g.\n"
           "                      --press \"Start Menu/Main Menu/Home/Play Button\"\n"
           "  --frames N          with --screenshot: the frame to save (default 1); without: quit\n"
           "                      after N frames\n"
           "  --screenshot FILE   save frame N as a PNG and quit (draws offscreen without a display)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --safe-area T,R,B,L pixels of each edge a notch or system bar covers (simulated)\n"
           "  --offscreen         no window: draw on a surface with a fixed time step\n"
           "  --software          software renderer even when a GPU is there\n"
           "  --hidden            do not show the window\n"
           "\n"
           "Scripted play (the QA tool):\n"
           "  --script FILE       play the steps of a JSON script through the real input path,\n"
           "                      then wait (at most 30 s) until the server has every research row,\n"
           "                      print a summary and quit; exit status 2 when a step cannot be\n"
           "                      done (the message names the step), 1 when rows are left unconfirmed.\n"
           "                      Steps: {\"selectLevel\": 1}, {\"tap\": \"Chicken\"},\n"
           "                      {\"hold\": \"Chicken\", \"seconds\": 10.5}, {\"wait\": 2.0},\n"
           "                      {\"key\": \"Q\"}, {\"screenshot\": \"name\"}; see resources/scripts/\n"
           "  --summary FILE      also write the summary as JSON: per recipe the fourteen checks,\n"
           "                      stars per row, completion, rows saved and confirmed per table\n"
           "  --screenshots DIR   save screenshot steps as DIR/<name>.png (not with --headless:\n"
           "                      use --offscreen); without it screenshot steps are skipped\n"
           "  --seed N            the seed of every random draw of the game (default: a fresh one),\n"
           "                      so that a scripted tour shows the same screens each time\n"
           "  --check-screens     with --screenshots: check each screenshot's screen for missing\n"
           "                      pictures, texts that overflow their box and tap targets under\n"
           "                      44x44 px; the problems are logged and listed in the summary's\n"
           "                      \"screenChecks\" (they do not change the exit status)\n"
           "  --headless          no window, nothing drawn: a fixed 1/60 s step, as fast as the\n"
           "                      machine runs (with --script, or --frames N)\n"
           "  --audio-capture FILE  with --headless: mix the run's sound (decoded clips, the\n"
           "                      volume sliders' levels) into FILE, a 48 kHz 16-bit stereo WAV\n"
           "\n"
           "Replay (every run keeps its input trace in the data folder's traces/):\n"
           "  --replay TRACE      play a trace (its folder, or a file) through the input path with\n"
           "                      the recorded launch parameters, seed, size (or --size) and frame\n"
           "                      times, then wait for the rows as --script does; with --summary,\n"
           "                      --platform, --data-dir (default: a fresh temporary folder),\n"
           "                      --headless or --offscreen; with --content FILE, under other\n"
           "                      content, printing the decisions that differ from the recorded ones\n"
           "  --video FILE.mp4    with --replay and --offscreen: the replay as a video (ffmpeg), 30\n"
           "                      frames per second of play, the decisions shown as they are made\n"
           "\n"
           "  --help              this text\n"
           "\n"
           "Each option may be given once, --press as often as needed.\n"
           "Access keys are read only from $VELMORA_API_KEY and $VELMORA_POINTS_API_KEY, never from\n"
           "the command line.\n";
}

}  // namespace velmora
