// velmora: the game on the desktop (SDL2). See LaunchOptions::HelpText for the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include "engine/platform/Device.h"

#include <fstream>
#include <random>

#include <stdlib.h>

#include "app/ButtonPresser.h"
#include "app/DecisionNotes.h"
#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "app/ReplayRunner.h"
#include "app/ReplayVideo.h"
#include "app/ScreenCheck.h"
#include "app/ScriptRunner.h"
#include "app/TraceHeader.h"
#include "engine/async/FrameLoop.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/replay/TracePlayer.h"
#include "engine/replay/TraceRecorder.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/level/ContentError.h"
#include "research_client/TrelisOutboxSender.h"

namespace {

constexpr int kBadCommandLine = 2;
// How long a player's quit waits for research rows still being sent.
constexpr double kQuitWaitSeconds = 5.0;

// Next to the executable, or one folder up (build/app/velmora finds build/resources), unless
// $VELMORA_RESOURCES says otherwise.
void FindResources() {
    if (const char* env = std::getenv("VELMORA_RESOURCES"); env && *env) return;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    for (const auto& folder :
         {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"})
        if (std::filesystem::is_directory(folder / "scenes", ec)) {
            engine::Resources::SetRoot(folder);
            return;
        }
}

// Screenshot steps on the desktop backend: the frame is kept when it is drawn and saved after.
void AddScreenshots(velmora::ScriptRunner::Options& options) {
    options.capture = [] { engine::SdlBackend::CaptureNextFrame(); };
    options.save = [](const std::string& file) { return engine::SdlBackend::SaveDrawnFrame(file); };
}

// The summary to the terminal and, when asked, as JSON to a file. False when the file could not
// be written.
bool ReportSummary(const nlohmann::ordered_json& summary, const velmora::LaunchOptions& options) {
    std::fputs(velmora::PlaySummary::ToText(summary).c_str(), stdout);
    std::fflush(stdout);
    if (!options.summary) return true;
    const std::string temporary = *options.summary + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << summary.dump(2) << "\n";
        if (!out.flush()) {
            std::fprintf(stderr, "velmora: --summary %s: cannot write the file\n", options.summary->c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, *options.summary, ec);
    if (ec) {
        std::fprintf(stderr, "velmora: --summary %s: %s\n", options.summary->c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool ReportScript(const velmora::ScriptRunner& runner, const velmora::LaunchOptions& options) {
    if (runner.Failed())
        std::fprintf(stderr, "velmora: --script %s: %s\n", options.script->c_str(), runner.Failure().c_str());
    return ReportSummary(runner.Summary(), options);
}

// A replay starts from an empty data folder, as the recorded run did, unless one is given.
std::optional<std::filesystem::path> FreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return std::filesystem::path(pattern);
}

}  // namespace

int main(int argc, char** argv) {
    velmora::LaunchOptions options;
    try {
        options = velmora::LaunchOptions::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return kBadCommandLine;
    }
    if (options.help) {
        std::fputs(velmora::LaunchOptions::HelpText().c_str(), stdout);
        return 0;
    }
    FindResources();
    if (options.safeArea) engine::Device::SetSafeArea(*options.safeArea);

    // A replay takes the recorded run's launch facts before anything is checked or configured.
    std::optional<engine::InputTrace> trace;
    std::optional<std::filesystem::path> replayFolder;
    // A replay under other content (--content) sets its decisions next to the recorded ones.
    bool rescoring = false;
    std::vector<std::string> recordedNotes;
    std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    if (options.replay) {
        try {
            trace = engine::TracePlayer::Load(*options.replay);
            seed = velmora::TraceHeader::Seed(*trace);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "velmora: --replay %s: %s\n", options.replay->c_str(), e.what());
            return kBadCommandLine;
        }
        if (!trace->problem.empty())
            std::fprintf(stderr, "velmora: --replay %s: read up to the damage (%s)\n",
                         options.replay->c_str(), trace->problem.c_str());
        rescoring = options.startup.content.has_value();
        for (const auto& frame : trace->frames)
            for (const auto& item : frame.items)
                if (item.kind == engine::TraceItem::Kind::Note) recordedNotes.push_back(item.text);
        velmora::TraceHeader::Apply(*trace, options.startup, options.sizeGiven);
        if (!options.startup.dataDir) {
            replayFolder = FreshDataFolder();
            if (!replayFolder) {
                std::fprintf(stderr, "velmora: --replay: cannot make a temporary data folder\n");
                return 1;
            }
            options.startup.dataDir = replayFolder->string();
        }
    }
    // Every draw of the game comes from this seed: a replay draws the same numbers.
    engine::Random::SeedGlobal(seed);

    // The content is checked before a window opens: a researcher's broken file is reported at once.
    const velmora::StartupConfiguration& startup = options.startup;
    std::optional<std::vector<Game::Scripts::V2::ModuleDefinition>> content;
    if (startup.content) {
        try {
            content = velmora::GameStartup::LoadContentFile(*startup.content);
        } catch (const Game::Scripts::V2::ContentError& e) {
            std::fprintf(stderr, "velmora: --content: %s\n", e.what());
            return kBadCommandLine;
        }
    }

    // The script is read before anything starts: a mistake in it is reported at once.
    std::vector<velmora::ScriptStep> steps;
    if (options.script) {
        try {
            steps = velmora::ScriptStep::Load(*options.script);
        } catch (const velmora::ScriptError& e) {
            std::fprintf(stderr, "velmora: --script %s\n", e.what());
            return kBadCommandLine;
        }
        if (options.screenshots) {
            std::error_code ec;
            std::filesystem::create_directories(*options.screenshots, ec);
            if (!std::filesystem::is_directory(*options.screenshots, ec)) {
                std::fprintf(stderr, "velmora: --screenshots %s: cannot use this folder\n",
                             options.screenshots->c_str());
                return kBadCommandLine;
            }
        }
    }

    // Services, launch parameters and the data folder are checked before a window opens too.
    try {
        velmora::GameStartup::Configure(startup);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return kBadCommandLine;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return 1;
    }

    if (trace && velmora::TraceHeader::ContentDigest(startup.content) != trace->Header("content"))
        std::fprintf(stderr, "velmora: --replay: the content differs from the recorded run's\n");

    int status = 0;
    std::unique_ptr<velmora::ButtonPresser> presser;
    std::unique_ptr<velmora::ScriptRunner> runner;
    std::unique_ptr<velmora::ReplayRunner> replayer;
    std::unique_ptr<velmora::DecisionNotes> notes;
    std::unique_ptr<velmora::ReplayVideo> video;
    auto start = [&] {
        // Before the game's first frame and first request, on the installed services.
        if (trace)
            engine::TracePlayer::Start(std::move(*trace));
        else if (velmora::TraceHeader::TracingEnabled())
            engine::TraceRecorder::Start(velmora::TraceHeader::Of(startup, seed),
                                         velmora::TraceHeader::RecorderOptions());
        try {
            velmora::GameStartup::RegisterComponents();
            velmora::GameStartup::CreatePersistentSingletons(std::move(content));
            velmora::GameStartup::LoadFirstScene(velmora::GameStartup::FirstScene());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("velmora: ") + e.what());
            status = 1;
            engine::Application::Quit();
            return;
        }
        if (trace || engine::TraceRecorder::Recording()) {
            notes = std::make_unique<velmora::DecisionNotes>();
            notes->Start(!trace);
        }
        if (!options.press.empty()) presser = std::make_unique<velmora::ButtonPresser>(options.press);
        if (options.replay) {
            replayer =
                std::make_unique<velmora::ReplayRunner>(velmora::ReplayRunner::Options{*options.replay});
            replayer->Start();
            if (options.video) {
                video = std::make_unique<velmora::ReplayVideo>(*options.video);
                video->Start();
            }
        }
        if (options.script) {
            velmora::ScriptRunner::Options scripted;
            scripted.source = *options.script;
            if (options.screenshots) {
                scripted.screenshotsDir = *options.screenshots;
                AddScreenshots(scripted);
            }
            if (options.checkScreens) scripted.checkScreen = [] { return velmora::ScreenCheck::Run(); };
            runner = std::make_unique<velmora::ScriptRunner>(std::move(steps), std::move(scripted));
            runner->Start();
            engine::FrameLoop::Add(engine::FramePhase::Cleanup, [&runner] {
                if (runner->Done()) engine::Application::Quit();
            });
        }
    };
    // No window and no renderer headless: the draw lists are built and kept (recording backend).
    engine::BackendOptions backend = startup.backend;
    backend.onlyWaiting = [&runner, &replayer] {
        return (runner && runner->OnlyWaiting()) || (replayer && replayer->OnlyWaiting());
    };
    // A player's quit (the window closed, the game's quit) waits, bounded, for the research rows
    // still waiting to reach the service: the survey a participant is sent to should not outrun
    // their data. What is not sent by then stays stored and goes at the next start. Scripted
    // play, replays and --frames end on their own terms.
    if (!options.script && !options.replay && !startup.backend.frames) {
        engine::BackendLoop::SetQuitHold(
            [] {
                const auto runs = Orv::DataCollection::TrelisOutboxSender::Current();
                const std::size_t pending = runs ? runs->PendingRows() : 0;
                static bool told = false;
                if (pending > 0 && !told) {
                    told = true;
                    engine::Log::Info("Quitting once the " + std::to_string(pending) +
                                      " research rows still waiting are sent (at most " +
                                      std::to_string(static_cast<int>(kQuitWaitSeconds)) + " s)");
                }
                return pending > 0;
            },
            kQuitWaitSeconds);
    }
    const int result = startup.headless ? engine::HeadlessBackend::Run(backend, start)
                                        : engine::SdlBackend::Run(backend, start);
    if (runner) {
        if (!runner->Done()) {
            std::fprintf(stderr, "velmora: --script: the game was closed before the script ended\n");
            if (status == 0) status = 1;
        }
        if (!ReportScript(*runner, options) && status == 0) status = 1;
        if (status == 0) status = runner->ExitStatus();
    }
    if (replayer) {
        if (!replayer->Done()) {
            std::fprintf(stderr, "velmora: --replay: the game was closed before the trace ended\n");
            if (status == 0) status = 1;
        }
        auto summary = replayer->Summary();
        if (rescoring && notes) {
            std::vector<std::string> replayed;
            for (const auto& note : notes->notes()) replayed.push_back(note.text);
            const auto comparison = velmora::DecisionNotes::Compare(
                velmora::DecisionNotes::Fold(recordedNotes), velmora::DecisionNotes::Fold(replayed));
            if (recordedNotes.empty())
                std::fprintf(stderr,
                             "velmora: --replay: the trace holds no recorded decisions to compare with\n");
            std::fputs(velmora::DecisionNotes::ToText(comparison).c_str(), stdout);
            summary["rescore"] = {{"content", *options.startup.content}, {"decisions", comparison}};
        }
        if (!ReportSummary(summary, options) && status == 0) status = 1;
        if (video) {
            const std::string problem =
                video->Finish(notes ? notes->notes() : std::vector<velmora::DecisionNotes::Note>{});
            if (!problem.empty()) {
                std::fprintf(stderr, "velmora: --video %s: %s\n", options.video->c_str(), problem.c_str());
                if (status == 0) status = 1;
            }
        }
        if (status == 0) status = replayer->ExitStatus();
        engine::TracePlayer::Stop();
    }
    if (!startup.headless && result == engine::SdlBackend::kCannotStart)
        std::fprintf(stderr,
                     "velmora: no display to draw on; run it under xvfb-run, or with --offscreen and "
                     "--screenshot FILE to draw frames without one\n");
    if (presser && !presser->Finished()) {
        std::fprintf(stderr, "velmora: --press: %s\n", presser->Problem().c_str());
        if (status == 0) status = kBadCommandLine;
    }
    // Everything is taken down here, while the process's static registries still stand (a
    // component's destructor reaches them): the scenes first, then the frame loop with the
    // routines still running (the research client's resend loops close their files).
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
    if (replayFolder) {
        std::error_code ec;
        std::filesystem::remove_all(*replayFolder, ec);
    }
    return status != 0 ? status : result;
}
