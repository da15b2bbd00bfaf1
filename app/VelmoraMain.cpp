// velmora: the game on the desktop (SDL2). See LaunchOptions::HelpText for the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/ButtonPresser.h"
#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "engine/async/FrameLoop.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/scene/LayoutError.h"
#include "kitchen/ContentError.h"

namespace {

constexpr int kBadCommandLine = 2;

// Next to the executable, or one folder up (build/app/velmora finds build/resources), unless
// $VELMORA_RESOURCES says otherwise.
void FindResources() {
    if (const char* env = std::getenv("VELMORA_RESOURCES"); env && *env) return;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    for (const auto& folder : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"})
        if (std::filesystem::is_directory(folder / "scenes", ec)) {
            engine::Resources::SetRoot(folder);
            return;
        }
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

    // The content is checked before a window opens: a researcher's broken file is reported at once.
    std::optional<std::vector<Game::Scripts::V2::ModuleDefinition>> content;
    if (options.content) {
        try {
            content = velmora::GameStartup::LoadContentFile(*options.content);
        } catch (const Game::Scripts::V2::ContentError& e) {
            std::fprintf(stderr, "velmora: --content: %s\n", e.what());
            return kBadCommandLine;
        }
    }

    engine::SdlOptions sdl;
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.screenshot = options.screenshot.value_or("");
    sdl.frames = options.frames.value_or(1);
    sdl.offscreen = options.offscreen;
    sdl.software = options.software;
    sdl.hidden = options.hidden;

    // Services, launch parameters and the data folder are checked before a window opens too.
    try {
        velmora::GameStartup::Configure(options);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return kBadCommandLine;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return 1;
    }

    int status = 0;
    std::unique_ptr<velmora::ButtonPresser> presser;
    auto start = [&] {
        try {
            velmora::GameStartup::RegisterComponents();
            velmora::GameStartup::CreatePersistentSingletons(std::move(content));
            velmora::GameStartup::RegisterStandInScenes();
            velmora::GameStartup::LoadFirstScene(options.scene);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("velmora: ") + e.what());
            status = 1;
            engine::Application::Quit();
            return;
        }
        if (!options.press.empty()) presser = std::make_unique<velmora::ButtonPresser>(options.press);
        if (options.frames && !options.screenshot) {
            // Quit after N frames: a smoke run that shows the game starts and keeps going.
            const long last = *options.frames;
            auto frames = std::make_shared<long>(0);
            engine::FrameLoop::Add(engine::FramePhase::Cleanup, [frames, last] {
                if (++*frames >= last) engine::Application::Quit();
            });
        }
    };
    int result = engine::SdlBackend::Run(sdl, start);
    if (result == engine::SdlBackend::kCannotStart)
        std::fprintf(stderr,
                     "velmora: no display to draw on; run it under xvfb-run, or with --offscreen and "
                     "--screenshot FILE to draw frames without one\n");
    if (presser && !presser->Finished()) {
        std::fprintf(stderr, "velmora: --press: %s\n", presser->Problem().c_str());
        if (status == 0) status = kBadCommandLine;
    }
    return status != 0 ? status : result;
}
